// What `camdata serve` says at its start about the sizes of the images it
// makes, where they are not the ones that `camdata show` lists for the
// model.
#ifndef CAMDATA_PTPCAM_SERVE_SERVE_SIZES_H
#define CAMDATA_PTPCAM_SERVE_SERVE_SIZES_H

#include <string>

#include "ptpcam/images/model_sizes.h"

namespace camdata::ptpcam::serve {

// Why the images of `model` are made at `sizes` and not at what the
// catalogue lists: the catalogue does not answer to the name (the images
// take the defaults; the line says why, as `camdata show` would), its
// record lists no size with two sides, or some of its sizes have a side of
// 0 and are left out. "" where the sizes are the catalogue's own.
std::string SizesDifference(const std::string &model, const ptpcam::ModelSizes &sizes);

}  // namespace camdata::ptpcam::serve

#endif  // CAMDATA_PTPCAM_SERVE_SERVE_SIZES_H
