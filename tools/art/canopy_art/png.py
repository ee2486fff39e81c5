"""PNG pictures, written and read with the standard library: 8-bit RGBA (or grey) rows, no
filtering. The pixels, not the compressed bytes, are what --check compares, so another zlib
may pack them differently without a false alarm."""
import struct
import zlib


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def encode(width, height, pixels, channels=4):
    """`pixels`: bytes of height rows of width pixels of `channels` bytes each."""
    kind = {1: 0, 3: 2, 4: 6}[channels]
    stride = width * channels
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        raw.extend(pixels[y * stride:(y + 1) * stride])
    header = struct.pack(">IIBBBBB", width, height, 8, kind, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) +
            _chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + _chunk(b"IEND", b""))


def decode(data):
    """(width, height, channels, pixels) of a PNG this module wrote; other PNGs may not read."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    at, idat, header = 8, bytearray(), None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.extend(body)
        at += 12 + length
    width, height, _, kind, _, _, _ = header
    channels = {0: 1, 2: 3, 6: 4}[kind]
    raw = zlib.decompress(bytes(idat))
    stride = width * channels
    pixels = bytearray()
    for y in range(height):
        row = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        if row[0] != 0:
            raise ValueError("filtered rows are not read")
        pixels.extend(row[1:])
    return width, height, channels, bytes(pixels)
