"""Property descriptions, values and model names through the module,
compared with the inspector's reading of the same build."""

import pytest

import camdata

# The context values that choose rows or gate codes, and none at all.
CONTEXTS = [None, 0, 1, 4, 0x7FFE, 0x7FFF]


def inspector_value(value):
    if isinstance(value, list):
        return tuple(value)
    if isinstance(value, dict):
        return value["text"]
    return value


def catalogue_names():
    names = []
    for model_id in camdata.model_ids():
        with camdata.Record.by_id(model_id) as record:
            names.append(record.item(2))
            names.extend(alias for alias in record.item(3).split(",") if alias)
    return names


def test_the_model_names_are_the_inspectors(inspector):
    names = camdata.model_names()
    assert names == tuple(inspector.json("names")["names"])
    assert len(names) > 0 and len(set(names)) == len(names)


def test_every_description_and_value_reads_as_the_inspector_shows_it(inspector):
    names = sorted(set(camdata.model_names()) | set(catalogue_names()))
    compared = refused = 0
    for name in names:
        for context in CONTEXTS:
            arguments = ["props", name] + ([] if context is None else ["--context", str(context)])
            shown = inspector.json(*arguments)
            where = (name, context)
            for prop in shown["properties"] if shown else []:
                code = prop["code"]
                expected = prop["description"]
                desc = None
                if expected is None:
                    with pytest.raises(camdata.ResultError) as raised:
                        camdata.prop_desc(name, code, context)
                    assert raised.value.name == prop["description_refused"], (where, code)
                    refused += 1
                else:
                    desc = camdata.prop_desc(name, code, context)
                    raw = camdata.prop_desc_bytes(name, code, context)
                    assert len(raw) == prop["description_size"], (where, code)
                    assert (desc.code, desc.data_type, desc.data_type.name, desc.get_set) == (
                        expected["code"], expected["data_type"], expected["data_type_name"],
                        expected["get_set"]), (where, code)
                    assert desc.factory_default == inspector_value(expected["factory_default"])
                    assert desc.current == inspector_value(expected["current"]), (where, code)
                    if expected["form"] == "enumeration":
                        values = tuple(inspector_value(v) for v in expected["values"])
                        assert desc.form == camdata.Enumeration(values), (where, code)
                    else:
                        assert expected["form"] == "none" and desc.form is None
                    compared += 1
                if prop["value_size"] is None:
                    with pytest.raises(camdata.ResultError):
                        camdata.prop_value(name, code)
                else:
                    value = camdata.prop_value_bytes(name, code)
                    assert len(value) == prop["value_size"], (where, code)
                    if desc is not None:
                        # The bare value is the description's current value.
                        assert camdata.prop_value(name, code) == desc.current, (where, code)
    assert compared > 1000 and refused > 0


@pytest.mark.parametrize("name, code, context, data_type, values", [
    ("Model K10", 0xD00A, 4, camdata.DataType.UINT8, (0, 2, 6)),
    ("Model K10", 0xD00A, None, camdata.DataType.UINT8, (0, 1, 2, 5, 6)),
    ("Model K10", 0xD012, None, camdata.DataType.UINT16, None),
])
def test_an_enumerated_description(name, code, context, data_type, values):
    desc = camdata.prop_desc(name, code, context)
    assert (desc.code, desc.data_type, desc.settable) == (code, data_type, True)
    assert isinstance(desc.form, camdata.Enumeration)
    # Enumerated descriptions hold all ones as the default and zero as the
    # current value.
    assert (desc.factory_default, desc.current) == ((1 << 8 * (data_type // 2)) - 1, 0)
    if values is not None:
        assert desc.form.values == values


def test_a_code_is_taken_modulo_0x10000():
    assert camdata.prop_desc_bytes("Model K10", 0x1D049) == camdata.prop_desc_bytes(
        "Model K10", 0xD049)
    assert camdata.prop_value("Model K10", 0xFFFFD049) == camdata.Record.by_name(
        "Model K10").item(1)


def test_the_string_form():
    for name in camdata.model_names():
        raw = camdata.prop_value_bytes(name, 0xD032)
        encoded = name.encode()
        assert raw == bytes([len(encoded) + 1]) + encoded + bytes(261 - 1 - len(encoded))
        assert camdata.prop_value(name, 0xD032) == name
        desc = camdata.prop_desc(name, 0xD032)
        assert (desc.data_type, desc.factory_default, desc.current, desc.form) == (
            camdata.DataType.STR, name, name, None)
    # A comma list of names is a row key of other tables, not a name of the list.
    listed = next(name for name in catalogue_names() if ", " in name)
    camdata.prop_value(listed, 0xD049)
    with pytest.raises(camdata.ResultError) as raised:
        camdata.prop_value(listed, 0xD032)
    assert raised.value.name == "RESULT_INVALID_PARAMETER"


def test_a_size_query_that_answers_and_a_fill_that_is_refused_raise():
    # 0xD01E answers a size query with no context, but gives its
    # description only for the contexts 0x7FFF and 0x7FFE.
    name = next(name for name in camdata.model_names()
                if _answers(name, 0xD01E, 0x7FFF))
    camdata.prop_desc(name, 0xD01E, 0x7FFE)
    for context in (None, 0, 4):
        with pytest.raises(camdata.ResultError) as raised:
            camdata.prop_desc(name, 0xD01E, context)
        assert (raised.value.function, raised.value.name) == (
            "ZvGetDevicePropDesc", "RESULT_INVALID_PARAMETER")


def _answers(name, code, context):
    try:
        camdata.prop_desc(name, code, context)
    except camdata.ResultError:
        return False
    return True


@pytest.mark.parametrize("size, data_type", [
    (1, camdata.DataType.UINT8), (2, camdata.DataType.UINT16), (4, camdata.DataType.UINT32),
    (8, camdata.DataType.AUINT32), (68, camdata.DataType.AUINT32), (261, camdata.DataType.STR),
])
def test_a_values_size_tells_its_data_type(size, data_type):
    assert camdata.value_data_type(size) == data_type


@pytest.mark.parametrize("size", [0, 3, 5, 262])
def test_a_size_no_encoding_has_is_refused(size):
    with pytest.raises(camdata.LayoutError):
        camdata.value_data_type(size)


def test_a_property_value_can_be_read_with_a_given_data_type():
    model_id = camdata.Record.by_name("Model K10").item(1)
    assert camdata.prop_value("Model K10", 0xD049, camdata.DataType.UINT32) == model_id
    assert camdata.prop_value("Model K10", 0xD02C) == (0,) * 6
    # Read with a type of another size, the bytes do not fit.
    for data_type in (camdata.DataType.UINT16, camdata.DataType.AUINT32):
        with pytest.raises(camdata.LayoutError):
            camdata.prop_value("Model K10", 0xD049, data_type)
