// A picture read from and written to PNG files.
#pragma once

#include "imagelib/image_impl.h"

class CPngImageImpl : public CFileImageImpl {
public:
    explicit CPngImageImpl(const CString& name) : CFileImageImpl(name) {}

    int ReadFile(const CString& name) override;
};
