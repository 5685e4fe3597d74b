"""The module's named numbers are the header's, name for name."""

import re

import camdata
from camdata import codes


def header_numbers(include_dir, prefix):
    """name (without CAMDATA_): value of the header's CAMDATA_<prefix>
    macros, numbers and aliases of other macros alike."""
    text = (include_dir / "camdata" / "camdata.h").read_text()
    numbers = {}
    for name, value in re.findall(rf"^#define CAMDATA_({prefix}\w*) (\w+)", text, re.MULTILINE):
        numbers[name] = numbers[value[len("CAMDATA_"):]] if value.startswith("CAMDATA_") else \
            int(value.rstrip("u"), 0)
    return numbers


def test_the_item_codes_are_the_headers(include_dir):
    header = header_numbers(include_dir, "ITEM_")
    assert len(header) == 20
    assert {f"ITEM_{item.name}": item.value for item in camdata.Item} == header


def test_the_property_codes_are_the_headers(include_dir):
    header = header_numbers(include_dir, "PROP_")
    module = {name: getattr(codes, name) for name in dir(codes) if name.startswith("PROP_")}
    assert module == header
    assert {name: getattr(camdata, name) for name in module} == header
    numbered = {value for name, value in header.items() if re.fullmatch(r"PROP_[0-9A-F]{4}", name)}
    assert sorted(camdata.PROPERTY_CODES) == sorted(numbered) and len(numbered) == 26


def test_the_data_types_and_forms_are_the_headers(include_dir):
    header = header_numbers(include_dir, "PTP_")
    for data_type in camdata.DataType:
        assert header[f"PTP_{data_type.name}"] == data_type.value
    for form in camdata.FormFlag:
        assert header[f"PTP_FORM_{form.name}"] == form.value


def test_the_version_is_the_headers(include_dir):
    header = header_numbers(include_dir, "VERSION_")
    version = f"{header['VERSION_MAJOR']}.{header['VERSION_MINOR']}.{header['VERSION_PATCH']}"
    assert camdata.__version__ == version

