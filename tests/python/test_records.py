"""Records from the catalogue, read whole through the module and compared
with what the inspector reports of the same build."""

import threading

import pytest

import camdata


def inspector_value(value):
    """An item's value in the inspector's JSON, in the module's shapes."""
    if isinstance(value, list):
        return tuple(inspector_value(element) for element in value)
    if isinstance(value, dict):
        if "label" in value:
            return camdata.ImageSize(value["label"], value["width"], value["height"])
        if "size_code" in value:
            return camdata.QualityEntry(value["quality"], value["kind"], value["size_code"],
                                        value["bytes"])
        if "left" in value:
            return camdata.ThumbnailArea(value["left"], value["right"], value["top"],
                                         value["bottom"])
        return camdata.ThumbnailSize(value["width"], value["height"])
    return value


def test_the_model_ids_are_the_inspectors(inspector):
    models = inspector.json("models")["models"]
    assert camdata.model_ids() == tuple(model["model_id"] for model in models)
    assert len(models) > 0


def test_every_record_reads_as_the_inspector_shows_it(inspector):
    for model_id in camdata.model_ids():
        shown = inspector.json("show", hex(model_id))["items"]
        with camdata.Record.by_id(model_id) as record:
            items = record.items()
            sizes = {item: len(record.item_bytes(item)) for item in items}
        assert list(items) == [item["item"] for item in shown] == list(range(1, 21))
        for item in shown:
            code = item["item"]
            assert (code, sizes[code]) == (code, item["size"]), hex(model_id)
            assert (code, items[code]) == (code, inspector_value(item["value"])), hex(model_id)


@pytest.mark.parametrize("name", [
    "Model K10",                       # a row without an alias list
    "Model P61",                       # an alias list's middle name
    "Model Q61",                       # its last name
    "61",                              # the tail of a list item
    "Model C40, Model C41",            # a row's whole name, no alias list
])
def test_a_name_finds_the_row_the_inspector_finds(inspector, name):
    shown = inspector.json("show", "--name", name)
    with camdata.Record.by_name(name) as record:
        assert record.item(1) == shown["items"][0]["value"]
        assert record.item(2) == shown["items"][1]["value"]


@pytest.mark.parametrize("name", [
    "model K10", "Model K1", "Model K10 ", "", "Model R6", "Model R6, Model P6, Model Q6",
    "Model C40",
])
def test_a_name_no_row_answers_to_is_refused(inspector, name):
    assert inspector.json("show", "--name", name) is None
    with pytest.raises(camdata.ResultError) as raised:
        camdata.Record.by_name(name)
    assert raised.value.name == "RESULT_INVALID_PARAMETER"


def test_the_ids_end_with_no_more_items():
    count = len(camdata.model_ids())
    for index in (count, count + 1, 0xFFFFFFFF):
        with pytest.raises(camdata.ResultError) as raised:
            camdata.model_id(index)
        assert (raised.value.code, raised.value.name) == (0x63, "RESULT_NO_MORE_ITEMS")


def test_each_item_has_the_size_of_its_layout():
    fixed = {1: 4, 4: 2, 5: 2, 6: 2, 7: 4, 9: 2, 10: 4, 11: 16, 12: 4, 13: 4, 14: 4, 15: 4,
             16: 8, 17: 4, 18: 4, 20: 2}
    for model_id in camdata.model_ids():
        with camdata.Record.by_id(model_id) as record:
            raw = {item: record.item_bytes(item) for item in range(1, 21)}
            sizes = {item: len(data) for item, data in raw.items()}
            assert {item: sizes[item] for item in fixed} == fixed
            assert sizes[2] == len(record.item(2).encode()) + 1
            assert sizes[3] == len(record.item(3).encode()) + 1
            assert sizes[8] == 72 * record.item(7) and len(record.item(8)) == record.item(7)
            assert sizes[19] == 7 * record.item(18) and len(record.item(19)) == record.item(18)


@pytest.mark.parametrize("item", [0, 21, 0x10001, 0xFFFFFFFF])
def test_an_item_code_outside_1_to_20_is_refused(item):
    with camdata.Record.by_name("Model K10") as record:
        with pytest.raises(camdata.ResultError) as raised:
            record.item(item)
        assert (raised.value.function, raised.value.code) == ("QsGetCamData", 0x60)
        assert record.item(1) == camdata.model_id(0)


@pytest.mark.parametrize("item, error", [(-1, ValueError), (1 << 32, ValueError),
                                         ("1", TypeError), (True, TypeError)])
def test_an_item_code_that_is_no_32_bit_number_is_not_passed(item, error):
    with camdata.Record.by_name("Model K10") as record, pytest.raises(error):
        record.item(item)


def test_a_record_is_released_once():
    first = camdata.Record.by_id(camdata.model_id(0))
    second = camdata.Record.by_id(camdata.model_id(0))
    with first:
        assert not first.closed
    assert first.closed
    first.close()                      # a second close does nothing
    with pytest.raises(ValueError):
        first.item(1)
    assert "released" in repr(first)
    # The other copy of the same row lives on.
    assert second.item(1) == camdata.model_id(0)
    second.close()


def test_a_name_with_a_nul_is_not_passed():
    with pytest.raises(ValueError):
        camdata.Record.by_name("Model K10\0tail")
    with camdata.Record.by_name(b"Model K10") as record:
        assert record.item(2) == "Model K10"


def test_threads_share_a_record_and_one_closes_it():
    with camdata.Record.by_name("Model K10") as single:
        expected = single.items()
    record = camdata.Record.by_name("Model K10")
    outcomes = []
    started = threading.Barrier(5)

    def read():
        started.wait()
        while True:
            try:
                items = record.items()
            except ValueError:
                outcomes.append("released")
                return
            if items != expected:
                outcomes.append(items)
                return

    threads = [threading.Thread(target=read) for _ in range(4)]
    for thread in threads:
        thread.start()
    started.wait()
    record.close()
    for thread in threads:
        thread.join()
    # Every read before the close saw the whole record; every one after it
    # was refused by the module, not passed to the library.
    assert outcomes == ["released"] * 4
