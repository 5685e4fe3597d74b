#include "catalogue/code_page.h"

namespace camdata {

// Outside Windows the library works on bytes.
bool IsLeadByte(unsigned char)
{
    return false;
}

}  // namespace camdata
