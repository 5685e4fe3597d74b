#include "ptpcam/images/jpeg_codec.h"

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE
#include <cstdlib>
#include <stdexcept>
#include <string>

#include <jpeglib.h>

namespace camdata {
namespace ptpcam {
namespace {

constexpr std::uint32_t kMaxJpegSide = 65500;  // JPEG_MAX_DIMENSION

// libjpeg reports a fatal error by calling error_exit, which must not
// return: it jumps back to the setjmp of the call that is running. The
// functions that call setjmp hold only plain data, so that nothing with a
// destructor is skipped by the jump.
struct ErrorTrap {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr info)
{
    ErrorTrap *trap = reinterpret_cast<ErrorTrap *>(info->err);
    (*info->err->format_message)(info, trap->message);
    std::longjmp(trap->jump, 1);
}

// Warnings (a truncated file, a stray byte) say nothing on stderr.
void OnMessage(j_common_ptr) {}

void SetUpTrap(ErrorTrap *trap)
{
    jpeg_std_error(&trap->manager);
    trap->manager.error_exit = OnError;
    trap->manager.output_message = OnMessage;
    trap->message[0] = '\0';
}

// The C side of EncodeJpeg: 0 on success, else *out (if any) is freed and
// trap->message says why.
int Compress(ErrorTrap *trap, std::uint32_t width, std::uint32_t height, RowSource rows,
             const void *context, const JpegOptions *options, std::uint8_t *row,
             unsigned char **out, unsigned long *out_size)
{
    jpeg_compress_struct info;
    info.err = &trap->manager;
    if (setjmp(trap->jump) != 0) {
        jpeg_destroy_compress(&info);
        std::free(*out);
        *out = nullptr;
        return 1;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, out, out_size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, options->quality, TRUE);
    info.dct_method = JDCT_ISLOW;
    info.optimize_coding = FALSE;
    info.write_JFIF_header = options->jfif_header ? TRUE : FALSE;
    jpeg_start_compress(&info, TRUE);
    if (options->app1 != nullptr) {
        jpeg_write_marker(&info, JPEG_APP0 + 1, options->app1->data(),
                          static_cast<unsigned int>(options->app1->size()));
    }
    JSAMPROW pointer = row;
    for (std::uint32_t y = 0; y < height; ++y) {
        rows(context, y, row);
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return 0;
}

int ReadHeader(ErrorTrap *trap, const std::uint8_t *data, std::size_t size, std::uint32_t *width,
               std::uint32_t *height)
{
    jpeg_decompress_struct info;
    info.err = &trap->manager;
    if (setjmp(trap->jump) != 0) {
        jpeg_destroy_decompress(&info);
        return 1;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return 1;
    }
    *width = info.image_width;
    *height = info.image_height;
    jpeg_destroy_decompress(&info);
    return 0;
}

}  // namespace

std::vector<std::uint8_t> EncodeJpeg(std::uint32_t width, std::uint32_t height, RowSource rows,
                                     const void *context, const JpegOptions &options)
{
    if (width == 0 || height == 0 || width > kMaxJpegSide || height > kMaxJpegSide) {
        throw std::invalid_argument("a JPEG side must be 1 to 65500 pixels");
    }
    if (options.app1 != nullptr && options.app1->size() > kMaxMarkerPayload) {
        throw std::invalid_argument("the APP1 payload does not fit a JPEG marker");
    }
    JpegOptions checked = options;
    checked.quality = options.quality < 1 ? 1 : options.quality > 100 ? 100 : options.quality;
    std::vector<std::uint8_t> row(std::size_t{width} * 3);
    ErrorTrap trap;
    SetUpTrap(&trap);
    unsigned char *out = nullptr;
    unsigned long out_size = 0;
    if (Compress(&trap, width, height, rows, context, &checked, row.data(), &out, &out_size) != 0) {
        throw std::runtime_error(std::string("JPEG encoder: ") + trap.message);
    }
    struct Freer {
        unsigned char *p;
        ~Freer() { std::free(p); }
    } freer{out};
    return std::vector<std::uint8_t>(out, out + out_size);
}

bool ReadJpegSize(const std::uint8_t *data, std::size_t size, std::uint32_t *width,
                  std::uint32_t *height)
{
    // The SOI marker first; jpeg_mem_src refuses an empty buffer outright.
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) {
        return false;
    }
    ErrorTrap trap;
    SetUpTrap(&trap);
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    if (ReadHeader(&trap, data, size, &w, &h) != 0 || w == 0 || h == 0) {
        return false;
    }
    *width = w;
    *height = h;
    return true;
}

}  // namespace ptpcam
}  // namespace camdata
