#!/usr/bin/env python3
"""Stages the game's content for the web build's download.

    stage_web_content.py <content folder> <staged folder>

Everything is copied as it is, except long sounds: a 16-bit PCM WAV whose samples take more
than LONG_SOUND_BYTES (the music loop, the fanfares and cheers) is rewritten as 8-bit PCM with
rectangular dither. That halves it and makes it compress about three times better, which is
most of what keeps the page's first download small; the short effects that play on every
jump, landing, coin and button keep their full 16 bits. The desktop game reads the original
files. Output is deterministic, and unchanged files are not rewritten.
"""
import os
import random
import shutil
import struct
import sys

LONG_SOUND_BYTES = 32 * 1024


def read_chunks(data):
    if len(data) < 12 or data[0:4] != b'RIFF' or data[8:12] != b'WAVE':
        return None
    chunks, at = [], 12
    while at + 8 <= len(data):
        cid, size = data[at:at + 4], struct.unpack_from('<I', data, at + 4)[0]
        body = data[at + 8:at + 8 + size]
        if len(body) != size:
            return None
        chunks.append((cid, body))
        at += 8 + size + (size & 1)
    return chunks


def to_8bit(data):
    """The WAV as 8-bit PCM, or None when it is not a long 16-bit PCM sound."""
    chunks = read_chunks(data)
    if not chunks:
        return None
    fmt = next((b for c, b in chunks if c == b'fmt '), None)
    samples = next((b for c, b in chunks if c == b'data'), None)
    if fmt is None or samples is None or len(fmt) < 16 or len(samples) <= LONG_SOUND_BYTES:
        return None
    tag, channels, rate, _, _, bits = struct.unpack_from('<HHIIHH', fmt, 0)
    if tag != 1 or bits != 16 or channels not in (1, 2):
        return None
    count = len(samples) // 2
    values = struct.unpack('<%dh' % count, samples[:count * 2])
    rng = random.Random(1)  # the same bytes on every build
    out = bytearray(count)
    for i, v in enumerate(values):
        # Dither of one 8-bit step keeps quiet passages from turning into buzz. Rectangular
        # rather than triangular: it packs about a tenth smaller, which keeps the page's
        # download under its limit, for a faint hiss that is masked by the music itself.
        d = (rng.random() - 0.5) * 256.0
        q = int(round((v + d) / 256.0)) + 128
        out[i] = 0 if q < 0 else 255 if q > 255 else q
    fmt8 = struct.pack('<HHIIHH', 1, channels, rate, rate * channels, channels, 8)
    body = b'WAVE' + b'fmt ' + struct.pack('<I', len(fmt8)) + fmt8 + b'data' + struct.pack('<I', len(out)) + bytes(out)
    if len(out) & 1:
        body += b'\0'
    return b'RIFF' + struct.pack('<I', len(body)) + body


def write_if_changed(path, data):
    try:
        with open(path, 'rb') as f:
            if f.read() == data:
                return
    except OSError:
        pass
    with open(path, 'wb') as f:
        f.write(data)


def main():
    if len(sys.argv) != 3:
        sys.exit('usage: stage_web_content.py <content folder> <staged folder>')
    src, dst = sys.argv[1], sys.argv[2]
    wanted = set()
    for root, dirs, files in os.walk(src):
        dirs.sort()
        rel = os.path.relpath(root, src)
        os.makedirs(os.path.join(dst, rel), exist_ok=True)
        for name in sorted(files):
            s, d = os.path.join(root, name), os.path.normpath(os.path.join(dst, rel, name))
            wanted.add(d)
            with open(s, 'rb') as f:
                data = f.read()
            if name.lower().endswith('.wav'):
                small = to_8bit(data)
                if small is not None:
                    print('web content: %s as 8-bit, %d -> %d bytes' % (os.path.join(rel, name), len(data), len(small)))
                    data = small
            write_if_changed(d, data)
    # Files gone from the content go from the staged copy too.
    for root, dirs, files in os.walk(dst, topdown=False):
        for name in files:
            p = os.path.normpath(os.path.join(root, name))
            if p not in wanted:
                os.remove(p)
        if root != dst and not os.listdir(root):
            os.rmdir(root)


if __name__ == '__main__':
    main()
