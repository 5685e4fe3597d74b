# The library's whole export table: ordinal and undecorated name of each of
# the nine functions. Shared by the export checks of both platforms.
set(CAMDATA_EXPORTS
  "1 ZvEnumCamModelName"
  "2 ZvGetDevicePropDesc"
  "3 ZvGetDevicePropValue"
  "4 QsCamDataRelease"
  "5 QsCamDataResetByConnection"
  "6 QsCamDataResetByID"
  "7 QsCamDataResetByModelName"
  "8 QsGetCamData"
  "9 QsEnumCamModelID")
