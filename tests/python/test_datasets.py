"""The dataset decoder on small fixtures: every shape the library writes,
the range form it never writes, and bytes that are not a dataset."""

import pytest

import camdata
from camdata import DataType, Enumeration, PropDesc, Range


def string_value(text):
    raw = text.encode()
    return bytes([len(raw) + 1]) + raw + bytes(260 - len(raw))


DATASETS = [
    # a long scalar
    ("02 00 06 00 00 01 00 00 00 01 00 00 00 00",
     PropDesc(0x0002, DataType.UINT32, 0, 1, 1, None)),
    # a byte scalar
    ("0D D0 02 00 00 FF 00 00", PropDesc(0xD00D, DataType.UINT8, 0, 0xFF, 0, None)),
    # a byte list
    ("10 D0 02 00 01 FF 00 02 02 00 01 03",
     PropDesc(0xD010, DataType.UINT8, 1, 0xFF, 0, Enumeration((1, 3)))),
    # a word list
    ("12 D0 04 00 01 FF FF 00 00 02 02 00 01 30 03 30",
     PropDesc(0xD012, DataType.UINT16, 1, 0xFFFF, 0, Enumeration((0x3001, 0x3003)))),
    # an empty word list
    ("12 D0 04 00 01 FF FF 00 00 02 00 00",
     PropDesc(0xD012, DataType.UINT16, 1, 0xFFFF, 0, Enumeration(()))),
    # a fixed array of two elements
    ("2D D0 06 40 00 02 00 00 00 77 00 00 00 9F 00 00 00"
     " 02 00 00 00 77 00 00 00 9F 00 00 00 00",
     PropDesc(0xD02D, DataType.AUINT32, 0, (0x77, 0x9F), (0x77, 0x9F), None)),
    # an array list of one value
    ("2C D0 06 40 00 01 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 02 01 00"
     " 02 00 00 00 05 00 00 00 06 00 00 00",
     PropDesc(0xD02C, DataType.AUINT32, 0, (0,), (0,), Enumeration(((5, 6),)))),
    # a range: PTP's third form, which the library does not write
    ("05 50 04 00 01 64 00 64 00 01 32 00 90 01 32 00",
     PropDesc(0x5005, DataType.UINT16, 1, 100, 100, Range(50, 400, 50))),
]


@pytest.mark.parametrize("hex_bytes, expected", DATASETS)
def test_a_dataset_decodes(hex_bytes, expected):
    assert PropDesc.from_bytes(bytes.fromhex(hex_bytes)) == expected


def test_the_string_form_decodes():
    data = (bytes.fromhex("32 D0 FF FF 00") + string_value("Model K10") * 2 + b"\0")
    assert len(data) == 528
    desc = PropDesc.from_bytes(data)
    assert (desc.data_type.name, desc.factory_default, desc.current, desc.form) == (
        "STR", "Model K10", "Model K10", None)
    assert camdata.decode_value(string_value("Model K10"), DataType.STR) == "Model K10"


@pytest.mark.parametrize("hex_bytes", [
    "",                                           # nothing
    "02 00 06 00 00 01 00 00 00 01 00 00 00",     # the FormFlag missing
    "02 00 06 00 00 01 00 00 00 01 00 00 00 00 00",  # a byte left over
    "02 00 07 00 00 01 00 00 00 01 00 00 00 00",  # DataType 0x0007
    "0D D0 02 00 00 FF 00 03",                    # FormFlag 3
    "10 D0 02 00 01 FF 00 02 03 00 01 03",        # three values announced, two given
    "2D D0 06 40 00 FF FF FF FF",                 # an array longer than the bytes
])
def test_bytes_that_are_no_dataset_are_refused(hex_bytes):
    with pytest.raises(camdata.LayoutError):
        PropDesc.from_bytes(bytes.fromhex(hex_bytes))


def test_a_description_is_immutable():
    desc = PropDesc.from_bytes(bytes.fromhex(DATASETS[0][0]))
    with pytest.raises(AttributeError):
        desc.current = 2


@pytest.mark.parametrize("item, hex_bytes", [
    (2, "41 42"),                 # a text without its NUL
    (2, "41 00 42 00"),           # a NUL before the last byte
    (8, "00" * 71),               # not whole image-size records
    (19, "00" * 8),               # not whole quality entries
    (11, "00" * 12),              # an area of three values
    (1, "00" * 5),                # a byte left over
])
def test_item_bytes_without_the_items_layout_are_refused(item, hex_bytes):
    with pytest.raises(camdata.LayoutError):
        camdata.decode_item(item, bytes.fromhex(hex_bytes))
