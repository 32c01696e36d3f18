#!/usr/bin/env python3
"""Stages the game's content for the web build's two downloads.

    stage_web_content.py <content folder> <staged folder> <later pack>

The staged folder is what the first screen needs; it is packed into the page's first
download. Pictures and sounds that the start scene (the first of scenes/index.json, with its
bases) does not name, the music among them, go into the later pack instead (the layout of
platform/content/content_pack.h), which the page fetches once the game is on screen; the
staged folder's later.json lists them, so the game knows them from the start.

JSON documents lose the whitespace between their tokens (the same values, a smaller
download), the assets' README (notes for developers) stays behind, and everything else is
copied as it is, except long sounds: a 16-bit PCM WAV whose samples take more
than LONG_SOUND_BYTES (the music loop, the fanfares and cheers) is rewritten as 8-bit PCM with
rectangular dither. That halves it and makes it compress about three times better, which is
most of what keeps the page's first download small; the short effects that play on every
jump, landing, coin and button keep their full 16 bits. The desktop game reads the original
files. Output is deterministic, and unchanged files are not rewritten.
"""
import os
import json
import random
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


def squeeze_json(text):
    """The document without whitespace outside its strings: byte for byte the same values."""
    out, in_string, escaped = [], False, False
    for ch in text:
        if in_string:
            out.append(ch)
            if escaped:
                escaped = False
            elif ch == '\\':
                escaped = True
            elif ch == '"':
                in_string = False
        elif ch == '"':
            in_string = True
            out.append(ch)
        elif ch not in ' \t\r\n':
            out.append(ch)
    return ''.join(out)


def write_if_changed(path, data):
    try:
        with open(path, 'rb') as f:
            if f.read() == data:
                return
    except OSError:
        pass
    with open(path, 'wb') as f:
        f.write(data)


def strings_in(value, out):
    if isinstance(value, str):
        out.add(value)
    elif isinstance(value, dict):
        for v in value.values():
            strings_in(v, out)
    elif isinstance(value, list):
        for v in value:
            strings_in(v, out)


def first_screen_names(src):
    """Every text in the start scene's file and its bases: the assets the first screen may name."""
    scenes = os.path.join(src, 'scenes')
    with open(os.path.join(scenes, 'index.json'), encoding='utf-8') as f:
        index = json.load(f)
    bases = index.get('bases', {})
    names, waiting, seen = set(), [index['scenes'][0]['file']], set()
    while waiting:
        name = waiting.pop()
        if name in seen:
            continue
        seen.add(name)
        with open(os.path.join(scenes, name), encoding='utf-8') as f:
            doc = json.load(f)
        base = doc.get('base', [])
        for b in [base] if isinstance(base, str) else base:
            if b in bases:
                waiting.append(bases[b])
        strings_in(doc.get('objects', []), names)
        strings_in(doc.get('overrides', {}), names)
    return names


def comes_later(rel, first_names):
    parts = rel.split('/')
    stem, ext = os.path.splitext(parts[-1])
    return parts[0] == 'assets' and ext.lower() in ('.png', '.wav') and stem not in first_names


def write_pack(path, files):
    header = json.dumps({'files': [{'path': rel, 'size': len(data)} for rel, data in files]},
                        separators=(',', ':')).encode()
    out = b'SKYPACK1' + struct.pack('<I', len(header)) + header + b''.join(data for _, data in files)
    write_if_changed(path, out)
    return len(out)


def main():
    if len(sys.argv) != 4:
        sys.exit('usage: stage_web_content.py <content folder> <staged folder> <later pack>')
    src, dst, pack = sys.argv[1], sys.argv[2], sys.argv[3]
    first_names = first_screen_names(src)
    later = []
    wanted = set()
    for root, dirs, files in os.walk(src):
        dirs.sort()
        rel = os.path.relpath(root, src)
        for name in sorted(files):
            s, d = os.path.join(root, name), os.path.normpath(os.path.join(dst, rel, name))
            path = os.path.normpath(os.path.join(rel, name)).replace(os.sep, '/')
            if path == 'assets/README.md':
                continue
            with open(s, 'rb') as f:
                data = f.read()
            if name.lower().endswith('.json'):
                squeezed = squeeze_json(data.decode('utf-8')).encode('utf-8')
                try:
                    same = json.loads(squeezed) == json.loads(data)
                except ValueError:
                    same = False  # the game's own loader names the fault
                if same:
                    data = squeezed
            if name.lower().endswith('.wav'):
                small = to_8bit(data)
                if small is not None:
                    print('web content: %s as 8-bit, %d -> %d bytes' % (os.path.join(rel, name), len(data), len(small)))
                    data = small
            if comes_later(path, first_names):
                later.append((path, data))
                continue
            os.makedirs(os.path.dirname(d), exist_ok=True)
            wanted.add(d)
            write_if_changed(d, data)
    listing = os.path.join(dst, 'later.json')
    wanted.add(os.path.normpath(listing))
    write_if_changed(listing, (json.dumps({'files': [rel for rel, _ in later]}, indent=1) + '\n').encode())
    size = write_pack(pack, later)
    print('web content: %d files (%d bytes) come after the first screen' % (len(later), size))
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
