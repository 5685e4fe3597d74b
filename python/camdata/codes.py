"""The header's named numbers: the library's version, the data items of a
record and the property codes, under the header's names without their
CAMDATA_ prefix (the tests hold the two equal)."""

from __future__ import annotations

import enum

VERSION_MAJOR = 0
VERSION_MINOR = 3
VERSION_PATCH = 0


class Item(enum.IntEnum):
    """The data items of QsGetCamData. The fields that the library passes
    on without knowing their use are named after their item."""

    MODEL_ID = 1
    MODEL_NAME = 2
    ALIAS_LIST = 3
    ITEM4_CODE = 4
    ITEM5_FLAG = 5
    ITEM6_FLAG = 6
    IMAGE_SIZE_COUNT = 7
    IMAGE_SIZES = 8
    ITEM9_FLAG = 9
    ITEM10_MASK = 10
    THUMBNAIL_AREA = 11
    ITEM12_FLAGS = 12
    ITEM13_FLAGS = 13
    ITEM14_LEVEL = 14
    ITEM15_FLAG = 15
    THUMBNAIL_SIZE = 16
    ITEM17_FLAG = 17
    QUALITY_ENTRY_COUNT = 18
    QUALITY_ENTRIES = 19
    ITEM20_FLAG = 20


# The 26 property codes of ZvGetDevicePropDesc, by number; the 13 of
# ZvGetDevicePropValue are among them.
PROP_0001 = 0x0001
PROP_0002 = 0x0002
PROP_0003 = 0x0003
PROP_0004 = 0x0004
PROP_5A01 = 0x5A01
PROP_5A02 = 0x5A02
PROP_D00A = 0xD00A
PROP_D00C = 0xD00C
PROP_D00D = 0xD00D
PROP_D010 = 0xD010
PROP_D011 = 0xD011
PROP_D012 = 0xD012
PROP_D013 = 0xD013
PROP_D01C = 0xD01C
PROP_D01D = 0xD01D
PROP_D01E = 0xD01E
PROP_D01F = 0xD01F
PROP_D02C = 0xD02C
PROP_D02D = 0xD02D
PROP_D032 = 0xD032
PROP_D040 = 0xD040
PROP_D041 = 0xD041
PROP_D046 = 0xD046
PROP_D047 = 0xD047
PROP_D048 = 0xD048
PROP_D049 = 0xD049
# The same codes by what they hold, where the library knows it.
PROP_ITEM13_FLAGS = PROP_0001     # item 13 of the record
PROP_IMAGE_TYPES = PROP_D02C      # height, width, kind
PROP_THUMBNAIL_AREA = PROP_D02D   # bottom, left, right, top
PROP_MODEL_NAME = PROP_D032       # the name list's entry
PROP_MODEL_ID = PROP_D049         # item 1 of the record

PROPERTY_CODES = (PROP_0001, PROP_0002, PROP_0003, PROP_0004, PROP_5A01, PROP_5A02,
                  PROP_D00A, PROP_D00C, PROP_D00D, PROP_D010, PROP_D011, PROP_D012, PROP_D013,
                  PROP_D01C, PROP_D01D, PROP_D01E, PROP_D01F, PROP_D02C, PROP_D02D, PROP_D032,
                  PROP_D040, PROP_D041, PROP_D046, PROP_D047, PROP_D048, PROP_D049)

__all__ = ["Item", "PROPERTY_CODES", "VERSION_MAJOR", "VERSION_MINOR", "VERSION_PATCH",
           *sorted(name for name in dict(globals()) if name.startswith("PROP_"))]
