"""The names of the data items and of the property codes, with what the
library knows of each in one line: the tables of the C header camdata/names.h
(the tests hold the two equal)."""

from __future__ import annotations

from typing import NamedTuple


class ItemName(NamedTuple):
    """One data item: its number, its key (as in the inspector's JSON), its
    name for people and one line on what it holds."""

    item: int
    key: str
    name: str
    meaning: str


class PropertyName(NamedTuple):
    """One property code: the kind of table that holds its data, whether
    ZvGetDevicePropValue answers it, one line on what it holds ("" where the
    library knows no more than the table) and why a size query may answer
    where the description is refused ("" where both answer alike)."""

    code: int
    table: str
    has_value: bool
    meaning: str
    size_only: str

    def __repr__(self) -> str:
        return (
            f"PropertyName(code=0x{self.code:04X}, table={self.table!r}, "
            f"has_value={self.has_value!r}, meaning={self.meaning!r}, "
            f"size_only={self.size_only!r})"
        )


# Items 1 to 20, in order.
ITEM_NAMES: tuple[ItemName, ...] = (
    ItemName(1, 'model_id', 'model id',
             'unique in the catalogue; property 0xD049 holds the same id'),
    ItemName(2, 'model_name', 'model name',
             "the catalogue's name (some are comma lists of names), or the one a camera reports"),
    ItemName(3, 'alias_list', 'alias list',
             'names that cameras of the model report; a row with a list answers to these only'),
    ItemName(4, 'item4_code', 'item-4 code',
             '1, 2 or 3; 2 from a camera'),
    ItemName(5, 'item5_flag', 'item-5 flag',
             '0 or 1; from a camera: capability 40, bit 29 or 30'),
    ItemName(6, 'item6_flag', 'item-6 flag',
             '0 or 1; from a camera: capability 1, and bit 30 of capability 33 if present'),
    ItemName(7, 'image_size_count', 'image-size count',
             'records of item 8, at most 4'),
    ItemName(8, 'image_sizes', 'image sizes',
             'label, width and height of each image size, largest first'),
    ItemName(9, 'item9_flag', 'item-9 flag',
             '0 or 1; 1 from a camera'),
    ItemName(10, 'item10_mask', 'item-10 mask',
             '0xF00 or 0x1F00; from a camera: capability 1, whose bit 30 gives 0x1F00'),
    ItemName(11, 'thumbnail_area', 'thumbnail area',
             'left, right, top, bottom; zeros: the whole thumbnail; property 0xD02D holds it too'),
    ItemName(12, 'item12_flags', 'item-12 flags',
             'bits 0, 1, 2, 31; from a camera: bits 30, 29, 28 of capability 26 as bits 0, 1, 2'),
    ItemName(13, 'item13_flags', 'item-13 flags',
             "property 0x0001 holds it too, under the model's name; 0x11111 from a camera"),
    ItemName(14, 'item14_level', 'item-14 level',
             '0, 100 or 110; from a camera: capability 41, bit 30 (100) or else bit 29 (110)'),
    ItemName(15, 'item15_flag', 'item-15 flag',
             'set for the model whose thumbnail is 168 x 112; from a camera: capability 33, bit 27 or 28'),
    ItemName(16, 'thumbnail_size', 'thumbnail size',
             'width and height: 160 x 120, or 168 x 112 for one model id'),
    ItemName(17, 'item17_flag', 'item-17 flag',
             '0 or 1; from a camera: capability 40, bit 29'),
    ItemName(18, 'quality_entry_count', 'quality-entry count',
             'entries of item 19; a connected camera is asked on every read'),
    ItemName(19, 'quality_entries', 'quality entries',
             'expected bytes of one image per quality, kind and size code; asked of a connected camera'),
    ItemName(20, 'item20_flag', 'item-20 flag',
             '0 or 1; from a camera: 1 when capability 51 is present'),
)

# The 26 codes served, ascending.
PROPERTY_NAMES: tuple[PropertyName, ...] = (
    PropertyName(0x0001, 'ModelU32Table', True,
                 "item 13 of the model's catalogue record (item-13 flags)",
                 ''),
    PropertyName(0x0002, 'ModelU32Table', True,
                 'held for six names of models outside the catalogue only',
                 ''),
    PropertyName(0x0003, 'ModelU32Table', True,
                 'held for the 14 names of group D01E only',
                 ''),
    PropertyName(0x0004, 'ModelU32Table', True,
                 'held for the 14 names of group D01E only',
                 ''),
    PropertyName(0x5A01, 'ModelU32Table', True,
                 '',
                 ''),
    PropertyName(0x5A02, 'ModelU32Table', True,
                 '',
                 ''),
    PropertyName(0xD00A, 'ModelListTable', False,
                 'list; context 4 gives the members of group D00A the "ShootingModeM" row',
                 ''),
    PropertyName(0xD00C, 'ModelListTable', False,
                 'list of 8-bit elements',
                 ''),
    PropertyName(0xD00D, 'ModelListTable', False,
                 'presence only: one description for every model that has it',
                 ''),
    PropertyName(0xD010, 'ModelListTable', False,
                 '',
                 ''),
    PropertyName(0xD011, 'ModelListTable', False,
                 '',
                 ''),
    PropertyName(0xD012, 'ModelListTable', False,
                 '',
                 ''),
    PropertyName(0xD013, 'ModelListTable', False,
                 '',
                 ''),
    PropertyName(0xD01C, 'ModelListTable', False,
                 'list by key: group D01C and the special model; context 4 gives the "Exp" rows',
                 ''),
    PropertyName(0xD01D, 'ModelListTable', False,
                 'the two context values of 0xD01E: 0x7FFF and 0x7FFE',
                 ''),
    PropertyName(0xD01E, 'ModelListTable', False,
                 'list by context: 0x7FFF gives the "Open" row, 0x7FFE the "Max" row',
                 'the size query answers any context, the description only 0x7FFF and 0x7FFE'),
    PropertyName(0xD01F, 'ModelListTable', False,
                 '',
                 ''),
    PropertyName(0xD02C, 'ModelTripleTable', True,
                 'image types: height, width and kind code of each',
                 ''),
    PropertyName(0xD02D, 'ModelQuadTable', True,
                 'thumbnail area as bottom, left, right, top (item 11 of the record)',
                 ''),
    PropertyName(0xD032, 'ModelNameList', True,
                 'the model name itself, for the names of ZvEnumCamModelName only',
                 ''),
    PropertyName(0xD040, 'ModelListTable', False,
                 'list; described for context 1 and 4 only',
                 'the size query answers context 0 (and none), the description only 1 and 4'),
    PropertyName(0xD041, 'ModelListTable', False,
                 '',
                 ''),
    PropertyName(0xD046, 'ModelU16Table', True,
                 '',
                 ''),
    PropertyName(0xD047, 'ModelU16Table', True,
                 '',
                 ''),
    PropertyName(0xD048, 'ModelSixteenTable', True,
                 'sixteen 32-bit values per model',
                 ''),
    PropertyName(0xD049, 'ModelU32Table', True,
                 'model id (item 1 of the record)',
                 ''),
)

_ITEMS = {row.item: row for row in ITEM_NAMES}
_PROPERTIES = {row.code: row for row in PROPERTY_NAMES}


def item_name(item: int) -> ItemName | None:
    """The row of a data item, or None for a number outside 1 to 20."""
    return _ITEMS.get(item)


def property_name(code: int) -> PropertyName | None:
    """The row of the low 16 bits of a property code (as the property calls
    read it), or None for a code the library does not serve."""
    return _PROPERTIES.get(code & 0xFFFF)
