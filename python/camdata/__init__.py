"""camdata from Python: what a digital still camera or camcorder model can
do, asked of the camdata shared library through its C interface.

    import camdata

    for model_id in camdata.model_ids():
        with camdata.Record.by_id(model_id) as record:
            print(hex(model_id), record.item(camdata.Item.MODEL_NAME))

    desc = camdata.prop_desc("Model K10", camdata.PROP_D00A, context=4)
    print(desc.data_type.name, desc.form)

Every exception the package raises is a camdata.Error (help(camdata.errors)
shows the hierarchy). A call that the library refuses raises ResultError,
which carries the call, the result code and its name, and says why: an
unknown model name or id raises UnknownModel, an unknown property code
UnknownProperty, both LookupErrors that name what would have answered.
The library is found as _library says: beside the installed package, then
through CAMDATA_LIBRARY, then the system's loader.
"""

from . import codes, names
from ._bytes import LayoutError
from .codes import *  # noqa: F401,F403 (Item, PROPERTY_CODES and every PROP_ code)
from ._library import (ENVIRONMENT_VARIABLE, LibraryError, LibraryLocation, LibraryNotFound,
                       loaded_library)
from .connection import ConnectionUnsupported, DeviceConnection
from .datasets import DataType, Enumeration, FormFlag, PropDesc, Range, decode_value
from .errors import (RESULT_INVALID_PARAMETER, RESULT_NAMES, RESULT_NO_MORE_ITEMS, RESULT_OK,
                     Error, ResultError, UnknownModel, UnknownProperty, result_name)
from .items import ImageSize, QualityEntry, ThumbnailArea, ThumbnailSize, decode_item
from .properties import (model_names, prop_desc, prop_desc_bytes, prop_value, prop_value_bytes,
                         value_data_type)
from .records import Record, model_id, model_ids
from .recording import RecordingConnection
from .simulated_camera import (CameraDescription, DescriptionError, SimulatedCamera,
                               SimulatedFailure)

__version__ = f"{codes.VERSION_MAJOR}.{codes.VERSION_MINOR}.{codes.VERSION_PATCH}"

__all__ = [
    "CameraDescription", "ConnectionUnsupported", "DataType", "DescriptionError",
    "DeviceConnection", "ENVIRONMENT_VARIABLE", "Enumeration", "Error", "FormFlag", "ImageSize",
    "LayoutError", "LibraryError", "LibraryLocation", "LibraryNotFound", "PropDesc", "QualityEntry", "RESULT_INVALID_PARAMETER",
    "RESULT_NAMES", "RESULT_NO_MORE_ITEMS", "RESULT_OK", "Range", "Record", "RecordingConnection",
    "ResultError",
    "SimulatedCamera", "SimulatedFailure",
    "ThumbnailArea", "ThumbnailSize", "UnknownModel", "UnknownProperty", "decode_item", "decode_value", "loaded_library",
    "model_id", "model_ids", "model_names", "prop_desc", "prop_desc_bytes", "prop_value",
    "prop_value_bytes", "result_name", "value_data_type", *codes.__all__,
]
