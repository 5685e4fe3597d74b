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


# call, the exception's class, function and code, and the message's words
# after "FUNCTION(ARGUMENTS): NAME (0xCODE)".
REFUSALS = [
    (lambda: camdata.Record.by_id(0xFFFFFFFF), camdata.UnknownModel,
     "QsCamDataResetByID(0xFFFFFFFF)", 0x60,
     "unknown model id 0xFFFFFFFF: no catalogue row has it; model_ids() lists them"),
    (lambda: camdata.Record.by_name("Model K10 "), camdata.UnknownModel,
     "QsCamDataResetByModelName('Model K10 ')", 0x60,
     'unknown model name "Model K10 ": no catalogue row answers to it; '
     'did you mean "Model K10"'),
    (lambda: camdata.Record.by_name("Model R6"), camdata.UnknownModel,
     "QsCamDataResetByModelName('Model R6')", 0x60,
     'unknown model name "Model R6": no catalogue row answers to it; row 1, '
     '"Model R6, Model P6, Model Q6", answers only to "Model R61", "Model P61", "Model Q61"; '
     "the property tables hold the name"),
    (lambda: camdata.model_id(0xFFFFFFFF), camdata.ResultError,
     "QsEnumCamModelID(4294967295)", 0x63, "past the last catalogue row"),
    (lambda: camdata.prop_desc("Model K10", 0x0005), camdata.UnknownProperty,
     "ZvGetDevicePropDesc('Model K10', 0x0005)", 0x60,
     "unknown property code 0x0005: the library serves 26 codes, not this one (0x0001, "),
    (lambda: camdata.prop_value("Model K10", 0xD00A), camdata.UnknownProperty,
     "ZvGetDevicePropValue('Model K10', 0xD00A)", 0x60,
     "property 0xD00A has no bare value, only a description: "
     "prop_desc('Model K10', 0xD00A) reads it"),
    (lambda: camdata.prop_desc("Model R6", 0xD032), camdata.UnknownModel,
     "ZvGetDevicePropDesc('Model R6', 0xD032)", 0x60,
     'property 0xD032 holds no row for "Model R6"; did you mean "Model R61"'),
    (lambda: camdata.prop_desc("model r 61", 0xD00A), camdata.UnknownModel,
     "ZvGetDevicePropDesc('model r 61', 0xD00A)", 0x60,
     'unknown model name "model r 61": no property table holds it; did you mean "Model R61"'),
    (lambda: camdata.prop_desc("Model K10", 0xD040, context=7), camdata.ResultError,
     "ZvGetDevicePropDesc('Model K10', 0xD040, 7)", 0x60,
     'property 0xD040 for "Model K10" refuses the context 0x7; '
     "it answers with the context 0x1 or 0x4"),
    (lambda: camdata.prop_desc("Model P61", 0xD01E), camdata.ResultError,
     "ZvGetDevicePropDesc('Model P61', 0xD01E)", 0x60,
     'property 0xD01E for "Model P61" refuses no context; '
     "it answers with the context 0x7FFE or 0x7FFF"),
    (lambda: camdata.Record.by_id(camdata.model_id(0)).item(21), camdata.ResultError,
     "QsGetCamData(<record>, 0x15)", 0x60, None),
]


@pytest.mark.parametrize("call, kind, shown_call, code, reason", REFUSALS)
def test_a_refused_call_says_what_was_asked_and_what_answers(call, kind, shown_call, code,
                                                             reason):
    with pytest.raises(kind) as raised:
        call()
    error = raised.value
    assert type(error) is kind and isinstance(error, camdata.Error)
    # Refusals because of what was asked are lookups; the rest are not.
    assert isinstance(error, LookupError) == (kind is not camdata.ResultError)
    function = shown_call.split("(")[0]
    assert (error.function, error.code, error.name) == (function, code, camdata.result_name(code))
    assert error.call == shown_call
    head = f"{shown_call}: {error.name} (0x{code:02X})"
    if reason is None:
        assert str(error) == head and error.reason is None
    else:
        assert str(error).startswith(f"{head}: {reason}"), str(error)
    assert f"code=0x{code:02X}" in repr(error) and "0x" in repr(error)


@pytest.mark.parametrize("error, asked, answers", [
    (lambda: camdata.Record.by_name("Model R6"), "Model R6", ("Model R61", "Model P61", "Model Q61")),
    (lambda: camdata.Record.by_id(7), 7, ()),
    (lambda: camdata.prop_value("Model K10", 0xD00A), 0xD00A, None),
])
def test_a_lookup_names_what_was_asked_and_what_answers(error, asked, answers):
    with pytest.raises(LookupError) as raised:
        error()
    assert raised.value.asked == asked
    if answers is not None:
        assert raised.value.answers == answers
    else:  # the codes with a bare value
        assert 0xD032 in raised.value.answers and 0xD00A not in raised.value.answers


def test_the_hierarchy_has_one_base():
    for kind in (camdata.ResultError, camdata.UnknownModel, camdata.UnknownProperty,
                 camdata.LayoutError, camdata.LibraryError, camdata.LibraryNotFound):
        assert issubclass(kind, camdata.Error)
    assert issubclass(camdata.UnknownModel, camdata.ResultError)
    assert issubclass(camdata.LayoutError, ValueError)
    assert issubclass(camdata.LibraryNotFound, OSError)


def test_a_refusal_survives_pickling():
    import pickle
    with pytest.raises(camdata.UnknownModel) as raised:
        camdata.Record.by_name("Model R6")
    copy = pickle.loads(pickle.dumps(raised.value))
    assert (str(copy), copy.asked, copy.answers) == (str(raised.value), "Model R6",
                                                     raised.value.answers)


def test_a_result_that_is_not_the_librarys_has_no_name():
    error = camdata.ResultError("QsGetCamData", 0x2A)
    assert error.name is None and error.code == 0x2A
    assert "0x2A" in str(error)


def test_no_code_without_a_bare_value_answers_one():
    from camdata import _refusal
    answering = set()
    # The single names, and the catalogue's names that a property table holds.
    for name in _refusal._table_names():
        for code in camdata.PROPERTY_CODES:
            try:
                camdata.prop_value_bytes(name, code)
                answering.add(code)
            except camdata.ResultError:
                pass
    # Not every code with a value answers for a name that the library lists
    # (0x0002 and 0xD049 answer other names), but no other code answers.
    assert answering <= set(_refusal.VALUE_CODES) and len(_refusal.VALUE_CODES) == 13
    assert len(answering) >= 11
