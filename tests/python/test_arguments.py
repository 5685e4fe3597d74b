"""What a caller gets wrong is refused before the library is called, with
an exception that says what was wrong; every public name explains itself
to help()."""

import inspect

import pytest

import camdata
from camdata import _text


@pytest.mark.parametrize("call, kind, words", [
    (lambda: camdata.Record.by_name(5), TypeError, "a model name is a str or bytes, not int"),
    (lambda: camdata.prop_desc(None, 0xD00A), TypeError, "not NoneType"),
    (lambda: camdata.prop_desc("Model K10", "0xD00A"), TypeError,
     "property code is an int, not str"),
    (lambda: camdata.prop_desc("Model K10", 0xD00A, context="4"), TypeError,
     "context is an int, not str"),
    (lambda: camdata.prop_value("Model K10", float(0xD049)), TypeError, "not float"),
    (lambda: camdata.Record.by_id(True), TypeError, "model id is an int, not bool"),
    (lambda: camdata.model_id(-1), ValueError, "index -1 is not an unsigned 32-bit number"),
    (lambda: camdata.prop_desc("Model K10", 1 << 32), ValueError,
     "is not an unsigned 32-bit number"),
    (lambda: camdata.Record.by_name("Model\0K10"), ValueError, "holds no NUL byte"),
])
def test_a_wrong_argument_says_what_was_wrong(call, kind, words):
    with pytest.raises(kind, match=None) as raised:
        call()
    assert words in str(raised.value)


def test_a_non_ascii_name_is_refused_as_an_unknown_name():
    with pytest.raises(camdata.UnknownModel) as raised:
        camdata.Record.by_name("Modèl K10")
    assert 'unknown model name "Modèl K10"' in str(raised.value)
    assert raised.value.answers[:1] == ("Model K10",)


def test_a_name_the_code_page_cannot_hold_says_so(monkeypatch):
    monkeypatch.setattr(_text, "ENCODING", "ascii")
    with pytest.raises(ValueError) as raised:
        camdata.prop_desc("Modèl K10", 0xD00A)
    assert str(raised.value) == ("the name 'Modèl K10' holds 'è', which the system code page "
                                 "(ascii) that the library reads names in cannot hold")


def test_every_public_name_explains_itself():
    missing = [name for name in camdata.__all__
               if (inspect.isclass(getattr(camdata, name)) or callable(getattr(camdata, name)))
               and not inspect.getdoc(getattr(camdata, name))]
    assert missing == []
    for kind in (camdata.Record, camdata.PropDesc):
        for name, member in vars(kind).items():
            if not name.startswith("_") and (callable(member) or isinstance(member, property)):
                assert inspect.getdoc(getattr(kind, name)), f"{kind.__name__}.{name}"


@pytest.mark.parametrize("value, shown", [
    (camdata.DataType.UINT16, "<DataType.UINT16: 0x0004>"),
    (camdata.DataType.STR, "<DataType.STR: 0xFFFF>"),
    (camdata.FormFlag.ENUMERATION, "<FormFlag.ENUMERATION: 0x02>"),
])
def test_codes_show_in_hex(value, shown):
    assert repr(value) == shown


def test_a_description_shows_its_code_in_hex():
    desc = camdata.prop_desc("Model K10", camdata.PROP_D00A, context=4)
    assert repr(desc).startswith("PropDesc(code=0xD00A, data_type=<DataType.UINT8: 0x0002>, ")
