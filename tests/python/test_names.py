"""camdata.names holds the same rows as the C header camdata/names.h: the
header is read as text (its rows one a line), its macros resolved through
camdata.h, and every field compared."""

from __future__ import annotations

import ast
import re
from pathlib import Path

import pytest

from camdata import names

LITERAL = r'"(?:[^"\\]|\\.)*"'
ITEM_ROW = re.compile(rf"^\s*\{{(CAMDATA_ITEM_\w+),\s*({LITERAL}),\s*({LITERAL}),\s*({LITERAL})\}},$")
PROPERTY_ROW = re.compile(
    rf"^\s*\{{(CAMDATA_PROP_\w+),\s*({LITERAL}),\s*([01]),\s*({LITERAL}),\s*({LITERAL})\}},$"
)


def header_macros(include_dir: Path) -> dict[str, int]:
    text = (include_dir / "camdata" / "camdata.h").read_text(encoding="ascii")
    return {
        name: int(number, 0)
        for name, number in re.findall(r"^#define (CAMDATA_\w+) (0x[0-9A-F]+|\d+)u\b", text, re.M)
    }


def text_of(literal: str) -> str:
    # The header's escapes (\" and \\) read alike in Python.
    return ast.literal_eval(literal)


@pytest.fixture(scope="module")
def header_rows(include_dir: Path):
    macros = header_macros(include_dir)
    lines = (include_dir / "camdata" / "names.h").read_text(encoding="ascii").splitlines()
    items = []
    properties = []
    for line in lines:
        if found := ITEM_ROW.match(line):
            number, key, name, meaning = found.groups()
            items.append(names.ItemName(macros[number], text_of(key), text_of(name), text_of(meaning)))
        elif found := PROPERTY_ROW.match(line):
            code, table, has_value, meaning, size_only = found.groups()
            properties.append(
                names.PropertyName(
                    macros[code], text_of(table), has_value == "1", text_of(meaning), text_of(size_only)
                )
            )
        elif "{CAMDATA_" in line:
            pytest.fail(f"a row of names.h that the test cannot read: {line.strip()}")
    return items, properties


def test_item_names_are_the_headers(header_rows):
    items, _ = header_rows
    assert len(items) == 20
    assert list(names.ITEM_NAMES) == items


def test_property_names_are_the_headers(header_rows):
    _, properties = header_rows
    assert len(properties) == 26
    assert list(names.PROPERTY_NAMES) == properties


@pytest.mark.parametrize(
    ("number", "expected"),
    [(1, "model_id"), (11, "thumbnail_area"), (20, "item20_flag"), (0, None), (21, None)],
)
def test_item_name_looks_up_a_number(number, expected):
    row = names.item_name(number)
    assert (row.key if row else None) == expected


@pytest.mark.parametrize(
    ("code", "expected"),
    [(0xD02D, "ModelQuadTable"), (0x1D02D, "ModelQuadTable"), (0x0001, "ModelU32Table"), (0x0005, None)],
)
def test_property_name_reads_the_low_16_bits(code, expected):
    row = names.property_name(code)
    assert (row.table if row else None) == expected


def test_a_property_row_shows_its_code_in_hex():
    assert repr(names.property_name(0xD049)).startswith("PropertyName(code=0xD049, ")
