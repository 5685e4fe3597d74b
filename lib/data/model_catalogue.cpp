// The built-in model catalogue: one constant row per model, in the order of
// enumeration and of every search. Which models these are, and under which
// names the property tables know them, is in README.md beside this file.
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "data/catalogue_copy_layouts.h"
#include "data/catalogue_name_index.h"
#include "data/model_catalogue.h"

namespace camdata {
namespace {

// Both reserved text fields of every row point here. RowIsWellFormed compares them with its own
// literal "dummy", so a change to this text alone stops the build.
constexpr char kDummy[] = "dummy";

// Image sizes: label, width, height. A row lists its sizes largest first;
// the entries past its image-size count are kNoSize.
constexpr ImageSizeEntry kLarge3072x2048      = {"Large",     3072, 2048};
// The label says where a size stands in its row's list, not how many pixels it has, so the same
// dimensions recur under other labels: 1600 by 1200 is Large in kK10, Middle in kK20, Medium1 in
// kK50 and Medium2 in kK70. Each pairing of label and dimensions needs its own constant.
constexpr ImageSizeEntry kLarge2560x1920      = {"Large",     2560, 1920};
constexpr ImageSizeEntry kLarge2048x1536      = {"Large",     2048, 1536};
constexpr ImageSizeEntry kLarge2048x1360      = {"Large",     2048, 1360};
constexpr ImageSizeEntry kLarge1600x1200      = {"Large",     1600, 1200};
constexpr ImageSizeEntry kLarge1536x1024      = {"Large",     1536, 1024};
constexpr ImageSizeEntry kLarge1280x960       = {"Large",     1280,  960};
constexpr ImageSizeEntry kLarge1024x768       = {"Large",     1024,  768};
// Middle is the second size in rows with three sizes. Rows with four sizes use Medium1 and Medium2
// in its place, and rows with two sizes go from Large straight to Small.
constexpr ImageSizeEntry kMiddle2048x1360     = {"Middle",    2048, 1360};
constexpr ImageSizeEntry kMiddle1600x1200     = {"Middle",    1600, 1200};
constexpr ImageSizeEntry kMiddle1280x960      = {"Middle",    1280,  960};
constexpr ImageSizeEntry kMiddle1024x768      = {"Middle",    1024,  768};
constexpr ImageSizeEntry kMiddle640x480       = {"Middle",     640,  480};
constexpr ImageSizeEntry kMediumOne2048x1536  = {"Medium1",   2048, 1536};
constexpr ImageSizeEntry kMediumOne1600x1200  = {"Medium1",   1600, 1200};
constexpr ImageSizeEntry kMediumTwo1600x1200  = {"Medium2",   1600, 1200};
constexpr ImageSizeEntry kMediumTwo1280x960   = {"Medium2",   1280,  960};
constexpr ImageSizeEntry kSmall1536x1024      = {"Small",     1536, 1024};
constexpr ImageSizeEntry kSmall1280x960       = {"Small",     1280,  960};
constexpr ImageSizeEntry kSmall1024x768       = {"Small",     1024,  768};
constexpr ImageSizeEntry kSmall1024x680       = {"Small",     1024,  680};
constexpr ImageSizeEntry kSmall768x512        = {"Small",      768,  512};
constexpr ImageSizeEntry kSmall640x480        = {"Small",      640,  480};
constexpr ImageSizeEntry kSmall512x384        = {"Small",      512,  384};
// These labels are the dimensions themselves, and the rows that use them have one or two sizes.
// The checks look at the length of a label and never compare it with the width and height, so
// label and numbers have to be kept in step by hand.
constexpr ImageSizeEntry kPixels1488x1128     = {"1488X1128", 1488, 1128};
constexpr ImageSizeEntry kPixels768x576       = {"768X576",    768,  576};
constexpr ImageSizeEntry kPixels640x480       = {"640X480",    640,  480};
// The null label is what marks an unused place: ImageSizesAreWellFormed refuses it within a row's
// image-size count, and refuses anything but null and zeros after that count.
constexpr ImageSizeEntry kNoSize              = {nullptr,        0,    0};

// Quality entries: quality code, kind code, size code, expected bytes of one
// image. Size code 0 is the model's largest size and 2 its smallest; 1 is
// the second largest and, with four sizes, 3 the second smallest. An entry
// of kind 2 (quality 0, size 0) comes last. Rows with the same entries share
// one array.
constexpr QualitySizeEntry kK10Quality[] = {{5, 1, 0,  979968}, {3, 1, 0,  625664}, {2, 1, 0,  309248}, {5, 1, 1,  460800}, {3, 1, 1,  301056}, {2, 1, 1,  158720}, {5, 1, 2,  212992}, {3, 1, 2,  144384}, {2, 1, 2,   80896}};  // also R6, R7
constexpr QualitySizeEntry kK20Quality[] = {{5, 1, 0, 1556480}, {3, 1, 0,  994304}, {2, 1, 0,  491520}, {5, 1, 1, 1098752}, {3, 1, 1,  713728}, {2, 1, 1,  372736}, {5, 1, 2,  526336}, {3, 1, 2,  358400}, {2, 1, 2,  198656}};
// The largest-size figures are those of kB30Quality, but size code 1 means 1024 by 768 here and
// 1600 by 1200 there, hence 463872 against 1132544 bytes at quality 5. Rows can share an array
// only when their size codes stand for sizes with the same byte counts all through.
constexpr QualitySizeEntry kK30Quality[] = {{5, 1, 0, 1604608}, {3, 1, 0, 1025024}, {2, 1, 0,  506880}, {5, 1, 1,  463872}, {3, 1, 1,  301056}, {2, 1, 1,  157696}, {5, 1, 2,  211968}, {3, 1, 2,  144384}, {2, 1, 2,   79872}};
constexpr QualitySizeEntry kK19Quality[] = {{5, 1, 0, 1008640}, {3, 1, 0,  645120}, {2, 1, 0,  318464}, {5, 1, 1,  746496}, {3, 1, 1,  484352}, {2, 1, 1,  252928}, {5, 1, 2,  218112}, {3, 1, 2,  148480}, {2, 1, 2,   81920}};
// Not every model has all three qualities: this array holds quality 3 alone, once for each of the
// three sizes.
constexpr QualitySizeEntry kR5Quality[]  = {{3, 1, 0,  281600}, {3, 1, 1,  129024}, {3, 1, 2,  101376}};  // also S20
constexpr QualitySizeEntry kK90Quality[] = {{5, 1, 0, 2887680}, {3, 1, 0, 1846272}, {2, 1, 0,  911360}, {5, 1, 1, 1478656}, {3, 1, 1,  960512}, {2, 1, 1,  501760}, {5, 1, 2,  976896}, {3, 1, 2,  665600}, {2, 1, 2,  367616}};
// With two image sizes the smaller one has code 2, so code 1 does not occur. The same holds for
// the other arrays of two-size rows.
constexpr QualitySizeEntry kW10Quality[] = {{3, 1, 0,  513024}, {2, 1, 0,  252928}, {3, 1, 2,  184320}, {0, 2, 0, 2044928}};
constexpr QualitySizeEntry kW20Quality[] = {{5, 1, 0, 1349632}, {3, 1, 0,  862208}, {5, 1, 2,  456704}, {3, 1, 2,  311296}, {0, 2, 0, 3620864}};
constexpr QualitySizeEntry kW30Quality[] = {{5, 1, 0, 2952192}, {3, 1, 0, 1887232}, {5, 1, 2,  998400}, {3, 1, 2,  679936}, {0, 2, 0, 7549952}};
// The sizes run from largest to smallest, which puts code 3 before code 2: code 3 is 1280 by 960
// (782336 bytes at quality 5) and code 2 is 640 by 480 (207872 bytes). Four sizes at three
// qualities, and the entry of kind 2, make the 13 entries that the rows state.
constexpr QualitySizeEntry kK50Quality[] = {{5, 1, 0, 1571840}, {3, 1, 0, 1004544}, {2, 1, 0,  496640}, {5, 1, 1, 1110016}, {3, 1, 1,  720896}, {2, 1, 1,  376832}, {5, 1, 3,  782336}, {3, 1, 3,  505856}, {2, 1, 3,  276480}, {5, 1, 2,  207872}, {3, 1, 2,  141312}, {2, 1, 2,   77824}, {0, 2, 0, 4089856}};  // also K60
constexpr QualitySizeEntry kK70Quality[] = {{5, 1, 0, 2381824}, {3, 1, 0, 1522688}, {2, 1, 0,  751616}, {5, 1, 1, 1763328}, {3, 1, 1, 1144832}, {2, 1, 1,  598016}, {5, 1, 3, 1185792}, {3, 1, 3,  765952}, {2, 1, 3,  419840}, {5, 1, 2,  201728}, {3, 1, 2,  137216}, {2, 1, 2,   75776}, {0, 2, 0, 6389760}};
constexpr QualitySizeEntry kK80Quality[] = {{5, 1, 0, 2823168}, {3, 1, 0, 1805312}, {2, 1, 0,  890880}, {5, 1, 1, 1445888}, {3, 1, 1,  939008}, {2, 1, 1,  490496}, {5, 1, 2,  955392}, {3, 1, 2,  650240}, {2, 1, 2,  359424}, {0, 2, 0, 7864320}};
constexpr QualitySizeEntry kK85Quality[] = {{5, 1, 0, 2952192}, {3, 1, 0, 1887232}, {2, 1, 0,  931840}, {5, 1, 1, 1511424}, {3, 1, 1,  980992}, {2, 1, 1,  512000}, {5, 1, 2,  998400}, {3, 1, 2,  679936}, {2, 1, 2,  375808}, {0, 2, 0, 8388608}};  // the largest byte count
constexpr QualitySizeEntry kA10Quality[] = {{5, 1, 0, 1028096}, {3, 1, 0,  657408}, {5, 1, 2,  222208}, {3, 1, 2,  151552}, {0, 2, 0, 2496512}};
constexpr QualitySizeEntry kA20Quality[] = {{5, 1, 0, 1604608}, {3, 1, 0, 1025024}, {5, 1, 2,  542720}, {3, 1, 2,  369664}, {0, 2, 0, 4089856}};  // also A30
constexpr QualitySizeEntry kA40Quality[] = {{5, 1, 0, 2406400}, {3, 1, 0, 1538048}, {5, 1, 2,  814080}, {3, 1, 2,  553984}, {0, 2, 0, 6389760}};  // also A50
constexpr QualitySizeEntry kB10Quality[] = {{3, 1, 0,  420864}, {3, 1, 1,  316416}, {3, 1, 2,  151552}};
constexpr QualitySizeEntry kB20Quality[] = {{5, 1, 0, 1017856}, {3, 1, 0,  651264}, {2, 1, 0,  321536}, {5, 1, 1,  482304}, {3, 1, 1,  313344}, {2, 1, 1,  163840}, {5, 1, 2,  220160}, {3, 1, 2,  150528}, {2, 1, 2,   82944}};
constexpr QualitySizeEntry kB30Quality[] = {{5, 1, 0, 1604608}, {3, 1, 0, 1025024}, {2, 1, 0,  506880}, {5, 1, 1, 1132544}, {3, 1, 1,  735232}, {2, 1, 1,  384000}, {5, 1, 2,  211968}, {3, 1, 2,  144384}, {2, 1, 2,   79872}};  // also B40
constexpr QualitySizeEntry kB50Quality[] = {{5, 1, 0, 1556480}, {3, 1, 0,  994304}, {2, 1, 0,  491520}, {5, 1, 1,  703488}, {3, 1, 1,  456704}, {2, 1, 1,  238592}, {5, 1, 2,  205824}, {3, 1, 2,  140288}, {2, 1, 2,   77824}};
constexpr QualitySizeEntry kB60Quality[] = {{5, 1, 0, 2381824}, {3, 1, 0, 1522688}, {2, 1, 0,  751616}, {5, 1, 1, 1076224}, {3, 1, 1,  698368}, {2, 1, 1,  364544}, {5, 1, 2,  201728}, {3, 1, 2,  137216}, {2, 1, 2,   75776}};  // also B70
// Size codes 0 and 1 have the figures of kK85Quality. Code 2 differs, because the smallest size is
// 1024 by 680 here and 1536 by 1024 there: 442368 against 998400 bytes at quality 5.
constexpr QualitySizeEntry kB80Quality[] = {{5, 1, 0, 2952192}, {3, 1, 0, 1887232}, {2, 1, 0,  931840}, {5, 1, 1, 1511424}, {3, 1, 1,  980992}, {2, 1, 1,  512000}, {5, 1, 2,  442368}, {3, 1, 2,  301056}, {2, 1, 2,  166912}};
// These are the entries of kA20Quality with quality 2 added for both sizes, so 7 entries where
// that array has 5. The count belongs to the array, so the two cannot be merged.
constexpr QualitySizeEntry kT10Quality[] = {{5, 1, 0, 1604608}, {3, 1, 0, 1025024}, {2, 1, 0,  506880}, {5, 1, 2,  542720}, {3, 1, 2,  369664}, {2, 1, 2,  204800}, {0, 2, 0, 4089856}};
constexpr QualitySizeEntry kC40Quality[] = {{3, 1, 0,   51200}};  // the smallest byte count
constexpr QualitySizeEntry kC50Quality[] = {{5, 1, 0,   82944}};
constexpr QualitySizeEntry kC60Quality[] = {{3, 1, 0,   70656}};
// The order of sizes and qualities is free as far as the checks go: EntriesAreWellFormed fixes
// only the place of an entry of kind 2, which this array does not have. Code that reads the arrays
// must therefore go by the codes and not by position.
constexpr QualitySizeEntry kC10Quality[] = {{2, 1, 2,   52224}, {3, 1, 2,   95232}, {5, 1, 2,  140288}, {2, 1, 0,  178176}, {3, 1, 0,  361472}, {5, 1, 0,  565248}};  // smallest size first, rising quality
constexpr QualitySizeEntry kC11Quality[] = {{5, 1, 0,  110592}};
constexpr QualitySizeEntry kC20Quality[] = {{2, 1, 2,   57344}, {3, 1, 2,  104448}, {5, 1, 2,  152576}, {2, 1, 0,  194560}, {3, 1, 0,  394240}, {5, 1, 0,  616448}};  // smallest size first, rising quality
// The two entries are the quality 3 entries of kC30Quality, with the same byte counts, for models
// that have no other quality.
constexpr QualitySizeEntry kC21Quality[] = {{3, 1, 0,  280576}, {3, 1, 2,  101376}};  // also C31
constexpr QualitySizeEntry kC30Quality[] = {{5, 1, 0,  438272}, {3, 1, 0,  280576}, {2, 1, 0,  138240}, {5, 1, 2,  148480}, {3, 1, 2,  101376}, {2, 1, 2,   56320}};
constexpr QualitySizeEntry kC70Quality[] = {{5, 1, 0,  685056}, {3, 1, 0,  438272}, {2, 1, 0,  216064}, {5, 1, 2,  148480}, {3, 1, 2,  101376}, {2, 1, 2,   56320}};

// The rows, in the order of CamData's fields: model code, model name, model
// id, the reserved word, items 4, 9, 5 and 6, the two reserved texts, items
// 10, 12, 13, 14 and 15, the quality entries (count, array), the image sizes
// (count, entries), the thumbnail area (left, right, top, bottom), the alias
// list, items 17 and 20, and the device link, which a row never has.
// Numbers in the head line name the data items that report the column.
//                        code         name                            id          -  4  9  5  6  reserved texts  10      12          13       14   15 quality entries  image sizes                                                                    thumbnail         alias list                       17 20 device link
constexpr CamData kK10 = {"905",       "Model K10",                    0x00000101, 0, 2, 1, 0, 1, kDummy, kDummy, 0x1F00, 0x3,        0,       110, 0,  9, kK10Quality, 3, {kLarge1600x1200, kMiddle1024x768, kSmall640x480, kNoSize},                 {0, 0, 0, 0},     "",                              0, 1, nullptr, 0};
// Because the alias list is not empty, the name index takes its names from that list and leaves
// the model name out: "Model R61" finds this row and "Model R6" does not. The first item gives 9
// names, from "Model R61" down to "1". The other two give 7 each, since their tails "61" and "1"
// are held already, which makes 23.
constexpr CamData kR6  = {"905R",      "Model R6, Model P6, Model Q6", 0x00000102, 0, 2, 1, 0, 1, kDummy, kDummy, 0x1F00, 0x7,        0,       110, 0,  9, kK10Quality, 3, {kLarge1600x1200, kMiddle1024x768, kSmall640x480, kNoSize},                 {0, 0, 0, 0},     "Model R61,Model P61,Model Q61", 1, 1, nullptr, 0};  // a regional family: its cameras report the alias names
constexpr CamData kR7  = {"906R",      "Model R7, Model P7, Model Q7", 0x00000103, 0, 2, 1, 0, 1, kDummy, kDummy, 0x1F00, 0x7,        0,       110, 0,  9, kK10Quality, 3, {kLarge1600x1200, kMiddle1024x768, kSmall640x480, kNoSize},                 {0, 0, 0, 0},     "Model R72,Model P72,Model Q72", 1, 1, nullptr, 0};  // a regional family, as above
constexpr CamData kK20 = {"906",       "Model K20",                    0x00000104, 0, 2, 1, 0, 1, kDummy, kDummy, 0x1F00, 0x3,        0,       110, 0,  9, kK20Quality, 3, {kLarge2048x1536, kMiddle1600x1200, kSmall1024x768, kNoSize},               {0, 0, 0, 0},     "",                              0, 1, nullptr, 0};
constexpr CamData kK30 = {"908",       "Model K30",                    0x00000105, 0, 2, 1, 0, 1, kDummy, kDummy, 0x1F00, 0x3,        0,       110, 0,  9, kK30Quality, 3, {kLarge2048x1536, kMiddle1024x768, kSmall640x480, kNoSize},                 {0, 0, 0, 0},     "",                              0, 1, nullptr, 0};
constexpr CamData kK19 = {"907",       "Model K19",                    0x00000106, 0, 2, 1, 0, 1, kDummy, kDummy, 0x1F00, 0x3,        0,       110, 0,  9, kK19Quality, 3, {kLarge1600x1200, kMiddle1280x960, kSmall640x480, kNoSize},                 {0, 0, 0, 0},     "",                              0, 1, nullptr, 0};
constexpr CamData kR5  = {"704",       "Model R5",                     0x00000107, 0, 2, 1, 0, 1, kDummy, kDummy, 0xF00,  0x3,        0,       110, 0,  3, kR5Quality,  3, {kLarge1024x768, kMiddle640x480, kSmall512x384, kNoSize},                   {0, 0, 0, 0},     "",                              0, 1, nullptr, 0};  // older models: mask 0xF00
constexpr CamData kK90 = {"910",       "Model K90",                    0x00000108, 0, 2, 1, 1, 1, kDummy, kDummy, 0x1F00, 0x80000001, 0,       110, 0,  9, kK90Quality, 3, {kLarge3072x2048, kMiddle2048x1360, kSmall1536x1024, kNoSize},              {0, 0, 0, 0},     "",                              0, 1, nullptr, 0};
// There is no alias list, so the row answers to its model name as one string, comma and space
// included. "Model S20" by itself is not in the name index. The same goes for kC40.
constexpr CamData kS20 = {"702S",      "Model S20, Model S21",         0x00000109, 0, 2, 1, 0, 1, kDummy, kDummy, 0xF00,  0x3,        0,       110, 0,  3, kR5Quality,  3, {kLarge1024x768, kMiddle640x480, kSmall512x384, kNoSize},                   {0, 0, 0, 0},     "",                              0, 1, nullptr, 0};  // older models: mask 0xF00
// This row and the two after it are the ones with a thumbnail area other than zeros. The four
// numbers are left, right, top and bottom, not a corner with a width and height.
constexpr CamData kW10 = {"601",       "Model W10",                    0x0000010A, 0, 2, 0, 0, 0, kDummy, kDummy, 0x1F00, 0,          0x10020, 0,   1,  4, kW10Quality, 2, {kLarge1536x1024, kSmall768x512, kNoSize, kNoSize},                         {0, 159, 7, 112}, "",                              0, 0, nullptr, 0};  // the one row with item 15 set: kWideThumbnailModelId
constexpr CamData kW20 = {"602",       "Model W20",                    0x0000010B, 0, 1, 0, 0, 1, kDummy, kDummy, 0x1F00, 0,          0x11,    0,   0,  5, kW20Quality, 2, {kLarge2048x1360, kSmall1024x680, kNoSize, kNoSize},                        {0, 159, 7, 112}, "",                              0, 1, nullptr, 0};
constexpr CamData kW30 = {"603",       "Model W30",                    0x0000010C, 0, 1, 0, 0, 1, kDummy, kDummy, 0x1F00, 0,          0x11,    0,   0,  5, kW30Quality, 2, {kLarge3072x2048, kSmall1536x1024, kNoSize, kNoSize},                       {0, 159, 7, 112}, "",                              0, 1, nullptr, 0};
// This row and the next differ in model code, model name and id alone, so a correction to one very
// likely concerns the other, and an edit to their shared quality array changes both.
constexpr CamData kK50 = {"911",       "Model K50",                    0x0000010D, 0, 3, 1, 0, 1, kDummy, kDummy, 0x1F00, 0x7,        0x11111, 110, 0, 13, kK50Quality, 4, {kLarge2048x1536, kMediumOne1600x1200, kMediumTwo1280x960, kSmall640x480},  {0, 0, 0, 0},     "",                              0, 1, nullptr, 0};
constexpr CamData kK60 = {"912",       "Model K60",                    0x0000010E, 0, 3, 1, 0, 1, kDummy, kDummy, 0x1F00, 0x7,        0x11111, 110, 0, 13, kK50Quality, 4, {kLarge2048x1536, kMediumOne1600x1200, kMediumTwo1280x960, kSmall640x480},  {0, 0, 0, 0},     "",                              0, 1, nullptr, 0};
constexpr CamData kK70 = {"913",       "Model K70",                    0x0000010F, 0, 3, 1, 0, 1, kDummy, kDummy, 0x1F00, 0x7,        0x11111, 110, 0, 13, kK70Quality, 4, {kLarge2560x1920, kMediumOne2048x1536, kMediumTwo1600x1200, kSmall640x480}, {0, 0, 0, 0},     "",                              0, 1, nullptr, 0};
constexpr CamData kK80 = {"914",       "Model K80",                    0x00000110, 0, 2, 1, 1, 1, kDummy, kDummy, 0x1F00, 0x80000001, 0x11011, 110, 0, 10, kK80Quality, 3, {kLarge3072x2048, kMiddle2048x1360, kSmall1536x1024, kNoSize},              {0, 0, 0, 0},     "",                              0, 1, nullptr, 0};
constexpr CamData kK85 = {"915",       "Model K85",                    0x00000111, 0, 2, 1, 1, 1, kDummy, kDummy, 0x1F00, 0x80000001, 0x11041, 110, 0, 10, kK85Quality, 3, {kLarge3072x2048, kMiddle2048x1360, kSmall1536x1024, kNoSize},              {0, 0, 0, 0},     "",                              0, 1, nullptr, 0};
// Ids may have gaps, since the checks ask only that they differ. A new row needs an id that no
// other row has, not the next number.
constexpr CamData kA10 = {"501",       "Model A10",                    0x00000113, 0, 2, 1, 0, 1, kDummy, kDummy, 0x1F00, 0,          0,       100, 0,  5, kA10Quality, 2, {kLarge1600x1200, kSmall640x480, kNoSize, kNoSize},                         {0, 0, 0, 0},     "",                              0, 1, nullptr, 0};  // id 0x00000112 is not used
constexpr CamData kA20 = {"502",       "Model A20",                    0x00000114, 0, 2, 1, 0, 1, kDummy, kDummy, 0x1F00, 0,          0,       100, 0,  5, kA20Quality, 2, {kLarge2048x1536, kSmall1024x768, kNoSize, kNoSize},                        {0, 0, 0, 0},     "",                              0, 1, nullptr, 0};
constexpr CamData kA30 = {"503",       "Model A30",                    0x00000115, 0, 2, 1, 0, 1, kDummy, kDummy, 0x1F00, 0,          0,       100, 0,  5, kA20Quality, 2, {kLarge2048x1536, kSmall1024x768, kNoSize, kNoSize},                        {0, 0, 0, 0},     "",                              0, 1, nullptr, 0};
constexpr CamData kA40 = {"504",       "Model A40",                    0x00000116, 0, 2, 1, 0, 1, kDummy, kDummy, 0x1F00, 0,          0,       100, 0,  5, kA40Quality, 2, {kLarge2560x1920, kSmall1280x960, kNoSize, kNoSize},                        {0, 0, 0, 0},     "",                              0, 1, nullptr, 0};
constexpr CamData kA50 = {"505",       "Model A50",                    0x00000117, 0, 2, 1, 0, 1, kDummy, kDummy, 0x1F00, 0,          0,       100, 0,  5, kA40Quality, 2, {kLarge2560x1920, kSmall1280x960, kNoSize, kNoSize},                        {0, 0, 0, 0},     "",                              0, 1, nullptr, 0};
constexpr CamData kB10 = {"401A",      "Model B10",                    0x00000118, 0, 2, 1, 1, 1, kDummy, kDummy, 0x1F00, 0x3,        0,       100, 0,  3, kB10Quality, 3, {kLarge1280x960, kMiddle1024x768, kSmall640x480, kNoSize},                  {0, 0, 0, 0},     "",                              0, 1, nullptr, 0};
constexpr CamData kB20 = {"402A",      "Model B20",                    0x00000119, 0, 2, 1, 1, 1, kDummy, kDummy, 0x1F00, 0x3,        0,       100, 0,  9, kB20Quality, 3, {kLarge1600x1200, kMiddle1024x768, kSmall640x480, kNoSize},                 {0, 0, 0, 0},     "",                              0, 1, nullptr, 0};
constexpr CamData kB30 = {"403E",      "Model B30",                    0x0000011A, 0, 2, 1, 1, 1, kDummy, kDummy, 0x1F00, 0x3,        0,       100, 0,  9, kB30Quality, 3, {kLarge2048x1536, kMiddle1600x1200, kSmall640x480, kNoSize},                {0, 0, 0, 0},     "",                              0, 1, nullptr, 0};
constexpr CamData kB40 = {"404E",      "Model B40",                    0x0000011B, 0, 2, 1, 1, 1, kDummy, kDummy, 0x1F00, 0x3,        0,       100, 0,  9, kB30Quality, 3, {kLarge2048x1536, kMiddle1600x1200, kSmall640x480, kNoSize},                {0, 0, 0, 0},     "",                              0, 1, nullptr, 0};
constexpr CamData kB50 = {"405E",      "Model B50",                    0x0000011C, 0, 2, 1, 1, 1, kDummy, kDummy, 0x1F00, 0x3,        0,       100, 0,  9, kB50Quality, 3, {kLarge2048x1536, kMiddle1280x960, kSmall640x480, kNoSize},                 {0, 0, 0, 0},     "",                              0, 1, nullptr, 0};
constexpr CamData kB60 = {"406E",      "Model B60",                    0x0000011D, 0, 2, 1, 1, 1, kDummy, kDummy, 0x1F00, 0x3,        0,       110, 0,  9, kB60Quality, 3, {kLarge2560x1920, kMiddle1600x1200, kSmall640x480, kNoSize},                {0, 0, 0, 0},     "",                              0, 1, nullptr, 0};
constexpr CamData kB70 = {"407",       "Model B70",                    0x0000011E, 0, 2, 1, 1, 1, kDummy, kDummy, 0x1F00, 0x3,        0,       110, 0,  9, kB60Quality, 3, {kLarge2560x1920, kMiddle1600x1200, kSmall640x480, kNoSize},                {0, 0, 0, 0},     "",                              0, 1, nullptr, 0};
constexpr CamData kB80 = {"408",       "Model B80",                    0x0000011F, 0, 2, 1, 1, 1, kDummy, kDummy, 0x1F00, 0x3,        0,       110, 0,  9, kB80Quality, 3, {kLarge3072x2048, kMiddle2048x1360, kSmall1024x680, kNoSize},               {0, 0, 0, 0},     "",                              0, 1, nullptr, 0};
constexpr CamData kT10 = {"TX301",     "Model T10",                    0x00000120, 0, 1, 1, 0, 1, kDummy, kDummy, 0x1F00, 0,          0,       0,   0,  7, kT10Quality, 2, {kLarge2048x1536, kSmall1024x768, kNoSize, kNoSize},                        {0, 0, 0, 0},     "",                              0, 1, nullptr, 0};  // a fleet model
constexpr CamData kC40 = {"D95 NTSC",  "Model C40, Model C41",         0x00000201, 0, 2, 0, 0, 1, kDummy, kDummy, 0x1F00, 0,          0,       110, 0,  1, kC40Quality, 1, {kPixels640x480, kNoSize, kNoSize, kNoSize},                                {0, 0, 0, 0},     "",                              0, 1, nullptr, 0};
// The first item gives the index 10 names, from "Model C50E" to "E". The second gives 9, as its
// last tail "E" is held by then, so the row adds 19.
constexpr CamData kC50 = {"D96 NTSC",  "Model C50, Model C51",         0x00000202, 0, 2, 0, 0, 1, kDummy, kDummy, 0x1F00, 0,          0,       110, 0,  1, kC50Quality, 1, {kPixels640x480, kNoSize, kNoSize, kNoSize},                                {0, 0, 0, 0},     "Model C50E,Model C51E",         0, 1, nullptr, 0};  // export models that report other names
// The list repeats the model names without the space after the comma, which lets "Model C60" and
// "Model C61" each find the row. Their tails "61" and "1" stay with kR6, which comes earlier, so
// the row adds 9 + 7 = 16 names. With 23 each from kR6 and kR7, 19 from kC50 and one from each of
// the 37 other rows, the index holds 118 names. 41 rows give it 256 slots and room for 128 names,
// so a few long alias lists more would stop the build.
constexpr CamData kC60 = {"D97 PAL",   "Model C60, Model C61",         0x00000203, 0, 2, 0, 0, 1, kDummy, kDummy, 0x1F00, 0,          0,       110, 0,  1, kC60Quality, 1, {kPixels768x576, kNoSize, kNoSize, kNoSize},                                {0, 0, 0, 0},     "Model C60,Model C61",           0, 1, nullptr, 0};  // the camera reports its plain names
constexpr CamData kC10 = {"D10 NTSC",  "Model C10",                    0x00000204, 0, 2, 0, 0, 1, kDummy, kDummy, 0x1F00, 0,          0,       110, 0,  6, kC10Quality, 2, {kPixels1488x1128, kPixels640x480, kNoSize, kNoSize},                       {0, 0, 0, 0},     "",                              0, 1, nullptr, 0};
// The model code differs from that of kC10 in its last word only. The codes are compared as whole
// texts, so the two count as distinct.
constexpr CamData kC11 = {"D10 PAL",   "Model C11",                    0x00000205, 0, 2, 0, 0, 1, kDummy, kDummy, 0x1F00, 0,          0,       110, 0,  1, kC11Quality, 1, {kPixels768x576, kNoSize, kNoSize, kNoSize},                                {0, 0, 0, 0},     "",                              0, 1, nullptr, 0};
constexpr CamData kC20 = {"D20a NTSC", "Model C20",                    0x00000206, 0, 2, 0, 0, 1, kDummy, kDummy, 0x1F00, 0,          0,       110, 0,  6, kC20Quality, 2, {kPixels1488x1128, kPixels640x480, kNoSize, kNoSize},                       {0, 0, 0, 0},     "",                              0, 1, nullptr, 0};
constexpr CamData kC21 = {"D20a PAL",  "Model C21",                    0x00000207, 0, 2, 0, 0, 1, kDummy, kDummy, 0x1F00, 0,          0,       110, 0,  2, kC21Quality, 2, {kLarge1280x960, kSmall640x480, kNoSize, kNoSize},                          {0, 0, 0, 0},     "",                              0, 1, nullptr, 0};
constexpr CamData kC30 = {"D30 NTSC",  "Model C30",                    0x00000208, 0, 2, 0, 0, 1, kDummy, kDummy, 0x1F00, 0,          0,       110, 0,  6, kC30Quality, 2, {kLarge1280x960, kSmall640x480, kNoSize, kNoSize},                          {0, 0, 0, 0},     "",                              0, 1, nullptr, 0};
constexpr CamData kC31 = {"D30 PAL",   "Model C31",                    0x00000209, 0, 2, 0, 0, 1, kDummy, kDummy, 0x1F00, 0,          0,       110, 0,  2, kC21Quality, 2, {kLarge1280x960, kSmall640x480, kNoSize, kNoSize},                          {0, 0, 0, 0},     "",                              0, 1, nullptr, 0};
constexpr CamData kC70 = {"D70b NTSC", "Model C70 Pro Zoom",           0x0000020A, 0, 2, 0, 0, 1, kDummy, kDummy, 0x1F00, 0,          0,       110, 0,  6, kC70Quality, 2, {kLarge1600x1200, kSmall640x480, kNoSize, kNoSize},                         {0, 0, 0, 0},     "",                              0, 1, nullptr, 0};

}  // namespace

// In catalogue order; the null reference ends the list.
constexpr const CamData *const kModelCatalogue[] = {
    &kK10, &kR6, &kR7, &kK20, &kK30, &kK19, &kR5, &kK90, &kS20,
    &kW10, &kW20, &kW30,
    &kK50, &kK60, &kK70, &kK80, &kK85,
    &kA10, &kA20, &kA30, &kA40, &kA50,
    &kB10, &kB20, &kB30, &kB40, &kB50, &kB60, &kB70, &kB80,
    &kT10,
    &kC40, &kC50, &kC60, &kC10, &kC11, &kC20, &kC21, &kC30, &kC31, &kC70,
    nullptr,
};

// Every model id with the first row that has it.
constexpr ModelIdIndex kModelIdIndex = IndexCatalogueIds<ModelIdIndex::kSlots>(kModelCatalogue);

// Every name that a row answers to, with the first row that answers to it.
constexpr CatalogueNameIndex kCatalogueNameIndex = IndexCatalogue(kModelCatalogue);

// Each row's copy: its texts and lists laid out by the compiler.
namespace {
// Carries the catalogue into the template as a type. A constexpr function cannot use its own
// parameters as constant expressions, but it can use a static member of a type it is given. The
// array becomes a plain pointer here and loses its length, so the number of rows goes in as a
// separate template argument.
struct CatalogueRows {
    static constexpr const CamData *const *kRows = kModelCatalogue;
};
}  // namespace

// kCatalogueRows sets the number of layouts, and it is written apart from the list of rows. The
// assertion on RowCount at the end of the file is what holds the two together.
constexpr std::array<CopyLayout, kCatalogueRows> kCatalogueCopyLayouts =
    LayOutCatalogueCopies<kCatalogueRows, CatalogueRows>();

// ---- What the compiler checks of the rows ----------------------------------
namespace {

// Whether two texts are equal to the last character, in a form that the compiler can evaluate.
// Neither pointer may be null: reading through one is not a constant expression and stops the
// build.
constexpr bool SameText(const char *a, const char *b)
{
    // The loop stops at the first difference or at the end of `a`, so the comparison after it is
    // true only when both texts end together. For "905" and "905R" it stops at the end of the
    // first, compares the NUL with 'R' and gives false.
    for (; *a != '\0' && *a == *b; ++a, ++b) {
    }
    return *a == *b;
}

// The length without the closing NUL, so the limit in ImageSizesAreWellFormed lets a label take at
// most 64 bytes with its NUL.
constexpr std::size_t TextLength(const char *text)
{
    std::size_t length = 0;
    while (text[length] != '\0') {
        ++length;
    }
    return length;
}

// Counts up to the null reference and not by the size of the array, which is one larger. Without
// that null the loop would read past the array, which the compiler refuses in a constant
// expression.
constexpr std::size_t RowCount()
{
    std::size_t count = 0;
    while (kModelCatalogue[count] != nullptr) {
        ++count;
    }
    return count;
}

// Each quality array with its length, so that a row's count can be held
// against the array it names. A new array is listed here too: a row whose
// array is missing fails the check.
struct QualityArray {
    // Serves as the identity of the array: CountsItsEntries compares this address with the one in
    // the row and does not look at the contents.
    const QualitySizeEntry *entries;
    std::size_t count;
};

// Taking the array by reference keeps its length in the type, so N is counted by the compiler and
// cannot disagree with the initializer. A bare pointer would not match this parameter.
template <std::size_t N>
constexpr QualityArray Array(const QualitySizeEntry (&entries)[N])
{
    return {entries, N};
}

// The order is free, because each array has its own address and a search finds at most one match.
// An array that several rows share is listed once.
constexpr QualityArray kQualityArrays[] = {
    Array(kK10Quality), Array(kK20Quality), Array(kK30Quality), Array(kK19Quality), Array(kR5Quality), Array(kK90Quality),
    Array(kW10Quality), Array(kW20Quality), Array(kW30Quality), Array(kK50Quality), Array(kK70Quality), Array(kK80Quality),
    Array(kK85Quality), Array(kA10Quality), Array(kA20Quality), Array(kA40Quality), Array(kB10Quality), Array(kB20Quality),
    Array(kB30Quality), Array(kB50Quality), Array(kB60Quality), Array(kB80Quality), Array(kT10Quality), Array(kC40Quality),
    Array(kC50Quality), Array(kC60Quality), Array(kC10Quality), Array(kC11Quality), Array(kC20Quality), Array(kC21Quality),
    Array(kC30Quality), Array(kC70Quality),
};

// Finds the row's array by address and holds the row's count against the true length, so a count
// that is too small fails just as one that is too large. For kK60, which names kK50Quality, the
// count has to be 13.
constexpr bool CountsItsEntries(const CamData &row)
{
    for (const QualityArray &array : kQualityArrays) {
        if (array.entries == row.qualityEntries) {
            return array.count == row.qualityEntryCount;
        }
    }
    // The row names an array that is not in kQualityArrays, so its count cannot be verified and
    // the row is refused.
    return false;
}

// The size codes that a model with `sizes` image sizes uses.
constexpr bool SizeCodeFits(std::uint8_t code, std::uint32_t sizes)
{
    // The smallest size has code 2 whenever there is more than one size, so with two sizes code 1
    // is the one left out, and with four the codes run 0, 1, 3, 2 from largest to smallest. A
    // count of 0 or above 4 gets as far as this function, because RowIsWellFormed checks the
    // entries before the image sizes, and no code fits it.
    switch (sizes) {
    case 1: return code == 0;
    case 2: return code == 0 || code == 2;
    case 3: return code <= 2;
    case 4: return code <= 3;
    default: return false;
    }
}

// Reads as many entries as the row states, so it relies on CountsItsEntries having passed first.
// Repeated entries and the order of sizes are not looked at.
constexpr bool EntriesAreWellFormed(const CamData &row)
{
    for (std::uint32_t i = 0; i < row.qualityEntryCount; ++i) {
        const QualitySizeEntry &entry = row.qualityEntries[i];
        // An entry of kind 1 needs a quality of 5, 3 or 2 and a size code that the row's number of
        // sizes allows. In a row with two sizes, {5, 1, 1, ...} would fail on its size code.
        const bool still = entry.kind == 1 &&
                           (entry.quality == 5 || entry.quality == 3 || entry.quality == 2) &&
                           SizeCodeFits(entry.sizeCode, row.imageSizeCount);
        // The position test also limits a row to one entry of kind 2, since only one entry can be
        // the last.
        const bool lastOfKind2 = entry.kind == 2 && entry.quality == 0 && entry.sizeCode == 0 &&
                                 i + 1 == row.qualityEntryCount;
        // A byte count of zero is refused for both kinds, so a reader of the tables never meets an
        // entry without an expected size.
        if (!(still || lastOfKind2) || entry.byteCount == 0) {
            return false;
        }
    }
    return true;
}

// Valid image sizes have a label of fewer than 64 bytes and are listed
// largest first; the entries after them are empty.
constexpr bool ImageSizesAreWellFormed(const CamData &row)
{
    // Both bounds matter, because the loop below runs over the fixed number of places and not over
    // the count. A count of 0 with empty places would pass it, and so would a count above
    // kMaxImageSizes with every place filled.
    if (row.imageSizeCount < 1 || row.imageSizeCount > kMaxImageSizes) {
        return false;
    }
    for (std::uint32_t i = 0; i < kMaxImageSizes; ++i) {
        const ImageSizeEntry &size = row.imageSizes[i];
        // A size left in a place past the count fails here, which catches a row whose list grew
        // while its count did not.
        if (i >= row.imageSizeCount) {
            if (size.name != nullptr || size.width != 0 || size.height != 0) {
                return false;
            }
            continue;
        }
        // The null test has to come first, as TextLength reads through the pointer.
        if (size.name == nullptr || TextLength(size.name) >= 64) {
            return false;
        }
        // Compares areas, and strictly, so two sizes of equal area fail as well. For kK50 the
        // areas are 3145728, 1920000, 1228800 and 307200, each below the one before. The first
        // size has nothing before it and is skipped.
        if (i > 0 && size.width * size.height >= row.imageSizes[i - 1].width * row.imageSizes[i - 1].height) {
            return false;
        }
    }
    return true;
}

constexpr bool RowIsWellFormed(const CamData &row)
{
    // The order of the tests counts. The null tests come before the first character of the name is
    // read, and CountsItsEntries comes before EntriesAreWellFormed, so a wrong count shows as a
    // failed assertion and not as a read outside the array. The flags may be 0 or 1 only, and a
    // row must carry no connection and no device handle.
    return row.modelCode != nullptr && row.modelName != nullptr && row.aliasList != nullptr &&
           row.modelName[0] != '\0' && row.reservedWord == 0 &&
           SameText(row.reservedText1, "dummy") && SameText(row.reservedText2, "dummy") &&
           row.item15Flag <= 1 && row.item17Flag <= 1 && row.item20Flag <= 1 &&
           row.connection == nullptr && row.deviceHandle == 0 && CountsItsEntries(row) &&
           EntriesAreWellFormed(row) && ImageSizesAreWellFormed(row);
}

// Stops at the first row that fails, and the assertion does not say which one. To find it, assert
// RowIsWellFormed on single rows.
constexpr bool EveryRowIsWellFormed()
{
    for (std::size_t i = 0; kModelCatalogue[i] != nullptr; ++i) {
        if (!RowIsWellFormed(*kModelCatalogue[i])) {
            return false;
        }
    }
    return true;
}

// Takes each pair of rows once, with `j` below `i`: 820 pairs for 41 rows. Alias lists are not
// compared, so rows may share names there, as kR6 and kC60 share "61", and the earlier row
// answers.
constexpr bool IdsNamesAndCodesAreDistinct()
{
    for (std::size_t i = 0; kModelCatalogue[i] != nullptr; ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            const CamData &a = *kModelCatalogue[i];
            const CamData &b = *kModelCatalogue[j];
            // A repeated id or name would leave the later row out of reach of the indexes, which
            // keep the first row for each.
            if (a.modelId == b.modelId || SameText(a.modelName, b.modelName) ||
                SameText(a.modelCode, b.modelCode)) {
                return false;
            }
        }
    }
    return true;
}

// Exactly one row has item 15 set, and item 16 knows it by its id.
constexpr bool WideThumbnailRowIsTheNamedOne()
{
    // `named` is overwritten at each row that has the flag and so speaks for the last one. It is
    // conclusive only together with a count of exactly one. With no such row it stays false.
    std::size_t rows = 0;
    bool named = false;
    for (std::size_t i = 0; kModelCatalogue[i] != nullptr; ++i) {
        if (kModelCatalogue[i]->item15Flag == 1) {
            ++rows;
            named = kModelCatalogue[i]->modelId == kWideThumbnailModelId;
        }
    }
    return rows == 1 && named;
}

// A new row needs this number and kCatalogueRows raised together, besides its place in
// kModelCatalogue. A row that is defined but not listed there is not counted and takes part in
// none of these checks.
static_assert(RowCount() == 41, "the catalogue has 41 rows");
// kCatalogueRows also sizes the copy layouts and the slots of the name index, so a wrong value
// would reach further than this count.
static_assert(RowCount() == kCatalogueRows, "kCatalogueRows counts the rows");
static_assert(EveryRowIsWellFormed(), "a row breaks the shape of the catalogue");
static_assert(IdsNamesAndCodesAreDistinct(), "model ids, names and codes are unique");
static_assert(WideThumbnailRowIsTheNamedOne(), "kWideThumbnailModelId names the item-15 row");

}  // namespace
}  // namespace camdata
