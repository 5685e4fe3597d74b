// The fixed names that the property code's key selection searches with,
// and the two models that two codes treat apart. All are row names of the
// tables concerned (data/property_tables.h).
#ifndef CAMDATA_DATA_PROPERTY_KEYS_H
#define CAMDATA_DATA_PROPERTY_KEYS_H

namespace camdata {

// 0xD00A: the row that members of ModelGroupD00A use at context 4.
inline constexpr char kKeyShootingModeM[] = "ShootingModeM";

// 0xD01C: the rows of ModelGroupD01C ("Not 907") and of the special model at
// context 4 ("... Exp"); 907 is the special model's catalogue code.
inline constexpr char kKeyNot907[] = "Not 907";
inline constexpr char kKeyNot907Exp[] = "Not 907 Exp";
inline constexpr char kKey907Exp[] = "907 Exp";

// 0xD01E: the only two rows of its table.
inline constexpr char kKeyOpen[] = "Open";
inline constexpr char kKeyMax[] = "Max";

// 0xD01C: the one model outside every group that the code knows; its own
// row serves it at every context but 4.
inline constexpr char kSpecialModelD01C[] = "Model K19";

// 0xD02C: the model whose description also pairs its last image type with
// its first three.
inline constexpr char kSpecialModelD02C[] = "Model R5";

}  // namespace camdata

#endif  // CAMDATA_DATA_PROPERTY_KEYS_H
