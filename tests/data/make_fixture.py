#!/usr/bin/env python3
"""Writes the byte-exact information files the store tests read.

Independent of the program: the record layouts, the digest text, the key
derivation and the enciphering are written out here from the file format's
own definitions, with Python's hashlib and the openssl command line tool.

    python3 tests/data/make_fixture.py      # rewrites the files beside it

fixture-plain.TSP      no password: header record, then two entry records
fixture-encrypted.TSP  password "Fixture-Pass-7": digest, "#-H-#", the same
                       records enciphered (DES-EDE3-CFB), CR LF
"""

import hashlib
import os
import subprocess

RECORD = 2616

HEADER = [  # name, width (offsets follow from the order)
    ("File Title", 64),
    ("File Directory", 200),
    ("File Password", 128),
    ("File Key", 16),
    ("Save Count", 8),
    ("Creation Date", 32),
    ("Modification Date", 32),
    ("File Checksum", 48),
    ("Reserved", 2088),
]

ENTRY = [
    ("Entry Title", 128),
    ("General Information", 128),
    ("User Name", 128),
    ("Password", 128),
    ("Internet URL", 200),
    ("E-Mail Address", 128),
    ("Expiration Date", 24),
    ("Entry Notes", 800),
    ("Created Date", 24),
    ("Modified Date", 24),
    ("Application Path", 200),
    ("Application Parameters", 64),
    ("Password History - 1", 128),
    ("Password History - 2", 128),
    ("Password History - 3", 128),
    ("Password History - 4", 128),
    ("Password History - 5", 128),
]

assert sum(w for _, w in HEADER) == RECORD
assert sum(w for _, w in ENTRY) == RECORD


def record(layout, values):
    out = b""
    for name, width in layout:
        raw = values.get(name, "").encode("cp1252")
        out += raw[:width].ljust(width, b" ")
    assert len(out) == RECORD
    return out


def trimmed(raw):
    return raw.strip(b" ")


def fields(layout, rec):
    at = 0
    for _, width in layout:
        yield rec[at:at + width]
        at += width


def digest_text(data):
    h = hashlib.sha1(data).hexdigest().upper()
    return "-".join(h[i:i + 8] for i in range(0, 40, 8))


def derive(text):
    """The 16 lower-case hexadecimal digits of a password or key."""
    d = digest_text(text.strip(" ").encode("cp1252"))
    g = [d[i:i + 8] for i in (0, 9, 18, 27, 36)]
    s1 = "".join("%02X" % (ord(a) + ord(b)) for a, b in zip(g[0], g[1]))
    s2 = "".join("%02X" % (ord(a) + ord(b)) for a, b in zip(g[2], g[3]))
    s3 = "".join("%X" % (ord(a) ^ ord(b)) for a, b in zip(s1[:8], s2[:8]))
    return (g[4] + s3[:8]).lower()


# Entry 0: every field holds its own name in angle brackets, except a title
# with characters of the code page's upper half and real dates.
entry0 = {name: "<%s>" % name for name, _ in ENTRY}
entry0["Entry Title"] = "Caf\u00e9 \u20ac \u201cq\u201d \u2022 \u2018s\u2019 \u0160\u017d\u0178"
entry0["Expiration Date"] = "NONE"
entry0["Created Date"] = "3/7/2026"
entry0["Modified Date"] = "12/31/2026"
entry0["Entry Notes"] = "line one\r\nline two\twith a tab"
# Entry 1: every field filled to its full width with its own letter, so a
# field one byte wider or narrower reads a neighbour's letter.
entry1 = {name: chr(ord("A") + i) * width for i, (name, width) in enumerate(ENTRY)}
ENTRIES = [record(ENTRY, entry0), record(ENTRY, entry1)]

checksum = digest_text(b"".join(trimmed(f) for e in ENTRIES for f in fields(ENTRY, e)))
RESERVED = "".join(str(i % 9) for i in range(2088))


def header(password, key):
    return record(HEADER, {
        "File Title": "Fixture",
        "File Directory": "/data/tessarin/",
        "File Password": password,
        "File Key": key,
        "Save Count": "12",
        "Creation Date": "March 7, 2001 - 4:05 PM",
        "Modification Date": "December 31, 2002 - 11:59 PM",
        "File Checksum": checksum,
        "Reserved": RESERVED,
    })


here = os.path.dirname(os.path.abspath(__file__))

plain = header("", "*") + b"".join(ENTRIES)
with open(os.path.join(here, "fixture-plain.TSP"), "wb") as f:
    f.write(plain)

PASSWORD = "Fixture-Pass-7"
k1 = derive(PASSWORD)
k2 = derive(k1)
k3 = derive(k2)
iv = derive(k3)
stream = header(PASSWORD, k1) + b"".join(ENTRIES)
enciphered = subprocess.run(
    ["openssl", "enc", "-des-ede3-cfb", "-e", "-nopad", "-nosalt", "-K", k1 + k2 + k3, "-iv", iv],
    input=stream, stdout=subprocess.PIPE, check=True).stdout
assert len(enciphered) == len(stream)
with open(os.path.join(here, "fixture-encrypted.TSP"), "wb") as f:
    f.write(digest_text(k1.encode("ascii")).encode("ascii") + b"#-H-#" + enciphered + b"\r\n")

print("key", k1, "k2", k2, "k3", k3, "iv", iv, "checksum", checksum)
