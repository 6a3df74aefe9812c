#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Names one version of the web page's folder: writes into its page, script, app manifest and
service worker the digest of the folder's files and the version, so that every file the page asks
for carries the digest in its address (`page.js?v=DIGEST`), and the service worker keeps exactly
these files, each with its SHA-256, in a cache named by the version and the digest.

    stamp.py FOLDER VERSION

A browser or a service worker that holds one version's files never answers another version's
address with them: a changed file changes the digest, and so every address of the page.
"""
import hashlib
import json
import os
import sys

# The files with the marks this script fills in.
STAMPED = ("index.html", "page.js", "manifest.webmanifest")
WORKER = "service-worker.js"
SKIPPED_SUFFIXES = (".br", ".gz")


def sha256(path):
    with open(path, "rb") as file:
        return hashlib.sha256(file.read()).hexdigest()


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    folder, version = sys.argv[1:]
    names = sorted(name for name in os.listdir(folder)
                   if os.path.isfile(os.path.join(folder, name)) and name != WORKER and
                   not name.endswith(SKIPPED_SUFFIXES))
    # The digest of the folder as the build left it, before the marks are filled in: what they
    # become follows from it.
    listing = "".join(f"{sha256(os.path.join(folder, name))}  {name}\n" for name in names)
    digest = hashlib.sha256(f"{version}\n{listing}".encode()).hexdigest()[:16]
    marks = {
        "@VERSION@": version,
        "@SITE@": digest,
        "@WASM_BYTES@": str(os.path.getsize(os.path.join(folder, "stokes-demo.wasm"))),
    }
    for name in STAMPED:
        path = os.path.join(folder, name)
        with open(path, encoding="utf-8") as file:
            text = file.read()
        for mark, value in marks.items():
            text = text.replace(mark, value)
        with open(path, "w", encoding="utf-8") as file:
            file.write(text)
    # Each file under the address the page asks for: the page itself as the folder's address.
    files = {("./" if name == "index.html" else f"{name}?v={digest}"):
             sha256(os.path.join(folder, name)) for name in names}
    path = os.path.join(folder, WORKER)
    with open(path, encoding="utf-8") as file:
        text = file.read()
    text = text.replace("@CACHE@", f"stokes-demo-{version}-{digest}")
    text = text.replace("@SITE_FILES@", json.dumps(files, indent=4))
    with open(path, "w", encoding="utf-8") as file:
        file.write(text)
    print(digest)


if __name__ == "__main__":
    main()
