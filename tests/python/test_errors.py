"""Result codes: the module's names are the header's, and a refused call
raises with its code, its name and the function that refused it."""

import re

import pytest

import camdata


def header_codes(include_dir):
    """name: value of the RESULT_ macros of camdata.h."""
    text = (include_dir / "camdata" / "camdata.h").read_text()
    return {name: int(value, 0)
            for name, value in re.findall(r"#define (RESULT_\w+) (0x[0-9A-Fa-f]+)u", text)}


def header_names(include_dir):
    """code macro: name of the rows of CamdataResultName."""
    text = (include_dir / "camdata" / "result_name.h").read_text()
    return dict(re.findall(r'\{(RESULT_\w+), "(RESULT_\w+)"\}', text))


def test_the_name_table_is_the_headers(include_dir):
    codes = header_codes(include_dir)
    names = header_names(include_dir)
    assert len(codes) >= 3 and set(names) == set(codes)
    assert camdata.RESULT_NAMES == {codes[macro]: name for macro, name in names.items()}
    for macro, value in codes.items():
        assert getattr(camdata, macro) == value


@pytest.mark.parametrize("call, function, code", [
    (lambda: camdata.Record.by_id(0xFFFFFFFF), "QsCamDataResetByID", 0x60),
    (lambda: camdata.Record.by_name("Model K10 "), "QsCamDataResetByModelName", 0x60),
    (lambda: camdata.model_id(0xFFFFFFFF), "QsEnumCamModelID", 0x63),
    (lambda: camdata.prop_desc("Model K10", 0x0005), "ZvGetDevicePropDesc", 0x60),
    (lambda: camdata.prop_value("Model K10", 0xD00A), "ZvGetDevicePropValue", 0x60),
])
def test_a_refused_call_raises_its_code_and_name(call, function, code):
    with pytest.raises(camdata.ResultError) as raised:
        call()
    error = raised.value
    assert (error.function, error.code, error.name) == (function, code, camdata.result_name(code))
    assert str(error) == f"{function}: {error.name} (0x{code:02X})"


def test_a_result_that_is_not_the_librarys_has_no_name():
    error = camdata.ResultError("QsGetCamData", 0x2A)
    assert error.name is None and error.code == 0x2A
    assert "0x2A" in str(error)
