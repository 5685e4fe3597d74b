"""The data items of a record, decoded from the bytes QsGetCamData writes."""

from __future__ import annotations

from typing import Callable, NamedTuple, Tuple, Union

from . import _text
from ._bytes import ByteReader, LayoutError
from .codes import Item

IMAGE_SIZE_RECORD_BYTES = 72
IMAGE_LABEL_BYTES = 64
QUALITY_ENTRY_BYTES = 7


class ImageSize(NamedTuple):
    """One record of item 8."""

    label: str
    width: int
    height: int


class ThumbnailArea(NamedTuple):
    """Item 11; four zeros stand for the whole thumbnail."""

    left: int
    right: int
    top: int
    bottom: int


class ThumbnailSize(NamedTuple):
    """Item 16."""

    width: int
    height: int


class QualityEntry(NamedTuple):
    """One entry of item 19: the expected byte count of one image stored
    with this quality code, kind code and size code."""

    quality: int
    kind: int
    size_code: int
    byte_count: int


ItemValue = Union[int, str, Tuple[ImageSize, ...], ThumbnailArea, ThumbnailSize,
                  Tuple[QualityEntry, ...]]


def _text_item(reader: ByteReader) -> str:
    raw = reader.take(reader.remaining)
    if not raw.endswith(b"\0") or b"\0" in raw[:-1]:
        raise LayoutError("a text item is its characters and one NUL at the end")
    return _text.decode(raw[:-1])


def _image_sizes(reader: ByteReader) -> tuple[ImageSize, ...]:
    if reader.remaining % IMAGE_SIZE_RECORD_BYTES:
        raise LayoutError(f"item 8 is whole records of {IMAGE_SIZE_RECORD_BYTES} bytes")
    sizes = []
    while reader.remaining:
        label = _text.decode(reader.text_field(IMAGE_LABEL_BYTES))
        sizes.append(ImageSize(label, reader.u32(), reader.u32()))
    return tuple(sizes)


def _quality_entries(reader: ByteReader) -> tuple[QualityEntry, ...]:
    if reader.remaining % QUALITY_ENTRY_BYTES:
        raise LayoutError(f"item 19 is whole entries of {QUALITY_ENTRY_BYTES} bytes")
    entries = []
    while reader.remaining:
        entries.append(QualityEntry(reader.u8(), reader.u8(), reader.u8(), reader.u32()))
    return tuple(entries)


def _area(reader: ByteReader) -> ThumbnailArea:
    return ThumbnailArea(reader.u32(), reader.u32(), reader.u32(), reader.u32())


def _size(reader: ByteReader) -> ThumbnailSize:
    return ThumbnailSize(reader.u32(), reader.u32())


_U16 = ByteReader.u16
_U32 = ByteReader.u32

# How each item's bytes read: flags, codes, masks and counts are ints.
DECODERS: dict[Item, Callable[[ByteReader], ItemValue]] = {
    Item.MODEL_ID: _U32,
    Item.MODEL_NAME: _text_item,
    Item.ALIAS_LIST: _text_item,          # names separated by commas
    Item.ITEM4_CODE: _U16,
    Item.ITEM5_FLAG: _U16,
    Item.ITEM6_FLAG: _U16,
    Item.IMAGE_SIZE_COUNT: _U32,
    Item.IMAGE_SIZES: _image_sizes,
    Item.ITEM9_FLAG: _U16,
    Item.ITEM10_MASK: _U32,
    Item.THUMBNAIL_AREA: _area,
    Item.ITEM12_FLAGS: _U32,
    Item.ITEM13_FLAGS: _U32,
    Item.ITEM14_LEVEL: _U32,
    Item.ITEM15_FLAG: _U32,
    Item.THUMBNAIL_SIZE: _size,
    Item.ITEM17_FLAG: _U32,
    Item.QUALITY_ENTRY_COUNT: _U32,
    Item.QUALITY_ENTRIES: _quality_entries,
    Item.ITEM20_FLAG: _U16,
}


def decode_item(item: int, data: bytes) -> ItemValue:
    """The value of item `item` (1 to 20) from exactly its bytes; raises
    LayoutError when they do not have the item's layout."""
    try:
        decoder = DECODERS[item]
    except KeyError:
        raise ValueError(f"item {item} is not one of 1 to 20") from None
    reader = ByteReader(data)
    value = decoder(reader)
    reader.end()
    return value
