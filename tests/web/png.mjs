// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the PNG screenshots Chromium takes (8 bits a channel, RGB or RGBA, not interlaced) into
// pixels, so that the tests can look at the page as a user sees it.
import {inflateSync} from 'node:zlib';

export function decodePng(buffer) {
    if (buffer.readUInt32BE(0) !== 0x89504e47) {
        throw new Error('not a PNG');
    }
    let width = 0, height = 0, channels = 0;
    const data = [];
    for (let at = 8; at < buffer.length;) {
        const length = buffer.readUInt32BE(at);
        const type = buffer.toString('latin1', at + 4, at + 8);
        const body = buffer.subarray(at + 8, at + 8 + length);
        if (type === 'IHDR') {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            const [depth, colour, , , interlace] = body.subarray(8, 13);
            channels = {2: 3, 6: 4}[colour];
            if (depth !== 8 || !channels || interlace !== 0) {
                throw new Error(`a PNG of depth ${depth}, colour type ${colour}: not read here`);
            }
        } else if (type === 'IDAT') {
            data.push(body);
        }
        at += 12 + length;
    }
    const raw = inflateSync(Buffer.concat(data));
    const stride = width * channels;
    const pixels = Buffer.alloc(stride * height);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        const out = pixels.subarray(y * stride, (y + 1) * stride);
        const above = y > 0 ? pixels.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
        for (let x = 0; x < stride; ++x) {
            const left = x >= channels ? out[x - channels] : 0;
            const up = above[x];
            const upLeft = x >= channels ? above[x - channels] : 0;
            let predicted = 0;
            switch (filter) {
                case 0: predicted = 0; break;
                case 1: predicted = left; break;
                case 2: predicted = up; break;
                case 3: predicted = (left + up) >> 1; break;
                case 4: {
                    const p = left + up - upLeft;
                    const [pa, pb, pc] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - upLeft)];
                    predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
                    break;
                }
                default: throw new Error(`PNG filter ${filter}`);
            }
            out[x] = (line[x] + predicted) & 0xff;
        }
    }
    return {
        width,
        height,
        // [red, green, blue] of the pixel at (x, y).
        at(x, y) {
            const offset = y * stride + x * channels;
            return [pixels[offset], pixels[offset + 1], pixels[offset + 2]];
        },
    };
}
