#!/usr/bin/env python3
"""Writes src/KaploCore/MIME/HTMLEntityTable_p.h: every named character reference of HTML, from the
table Python's standard library keeps (html.entities.html5, the list the HTML standard publishes).

The names are sorted in byte order, so that the decoder finds one by binary search. Run it again only
to follow a change of that list, then commit the header it writes. Usage: scripts/make-html-entities.py
"""
import html.entities
from pathlib import Path

OUTPUT = Path(__file__).resolve().parent.parent / "src/KaploCore/MIME/HTMLEntityTable_p.h"


def main():
    entries = sorted(html.entities.html5.items())
    rows = []
    for name, text in entries:
        points = [ord(c) for c in text]
        assert 1 <= len(points) <= 2 and name.isascii()
        second = f"0x{points[1]:X}" if len(points) == 2 else "0"
        rows.append(f'    {{ "{name}", 0x{points[0]:X}, {second} }},')
    longest = max(len(name) for name, _ in entries)
    OUTPUT.write_text(
        "// Written by scripts/make-html-entities.py: change the script, not this file.\n"
        "#pragma once\n\n"
        "#include <array>\n#include <string_view>\n\n"
        "namespace kaplo::MIMEEngine::detail {\n\n"
        "// A named character reference: its name after the \"&\", with the \";\" where the reference has\n"
        "// one (the legacy references are listed without it too), and the one or two code points it\n"
        "// stands for.\n"
        "struct NamedCharacterReference {\n"
        "    std::string_view name;\n"
        "    char32_t first;\n"
        "    char32_t second;  // 0 when the reference stands for one code point\n"
        "};\n\n"
        f"inline constexpr std::size_t kLongestReferenceName = {longest};\n\n"
        "// Sorted by name in byte order.\n"
        f"inline constexpr std::array<NamedCharacterReference, {len(rows)}> namedCharacterReferences = {{ {{\n"
        + "\n".join(rows)
        + "\n} };\n\n}  // namespace kaplo::MIMEEngine::detail\n"
    )


if __name__ == "__main__":
    main()
