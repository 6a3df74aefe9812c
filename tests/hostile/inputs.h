#pragma once

#include <array>
#include <string>

#include "experiment/controls.h"
#include "experiment/form1.h"

namespace hostile {

// The six texts the user types or chooses on the main window, in the order r1, r2, r3, ro1, ro2, L.
struct Input {
    const char* name;
    experiment::Property<std::string>& (*text)(experiment::Form1&);
};

inline constexpr std::array<Input, 6> kInputs{
    {{"r1", [](experiment::Form1& f) -> auto& {return f.r1.Text;
}  // namespace hostile
}
, {"r2", [](experiment::Form1& f) -> auto& {return f.r2.Text;
}
}
, {"r3", [](experiment::Form1& f) -> auto& {return f.r3.Text;
}
}
, {"ro1", [](experiment::Form1& f) -> auto& {return f.ro1.Text;
}
}
, {"ro2", [](experiment::Form1& f) -> auto& {return f.ro2.Text;
}
}
, {"L", [](experiment::Form1& f) -> auto& {return f.L.Text;
}
}
,
}
}
;

using Texts = std::array<const char*, kInputs.size()>;

inline void Type(experiment::Form1& form, const Texts& texts) {
    for (std::size_t i = 0; i < kInputs.size(); ++i) {
        kInputs[i].text(form) = texts[i];
    }
}

}  // namespace hostile
