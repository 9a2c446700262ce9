// The texts of a picture's caption: the date it was taken, in the user's language, and the folder
// it lies in.
#pragma once

#include "imagelib/date_taken.h"
#include "platform/base/cstring.h"
#include "slideshow/caption_layer.h"

// The date as the catalogue of the user's language writes dates ("Sunday, July 14, 2019",
// "2019年7月14日(日)"); the ISO form "2019-07-14" where no catalogue translates it, or where the
// catalogue's pattern holds a field not known. Empty for a date that is not real.
CString DateTakenText(const DateTaken& date);

// The caption's date of the picture file at path: its date taken as DateTakenText writes it;
// empty when the file tells none.
CString CaptionDateOf(const CString& path);

// The folder of a picture named relative to the picture folder, as the caption shows it:
// "2019/summer/x.jpg" gives "2019/summer"; a picture of the picture folder itself gives "".
CString CaptionFolder(const CString& relativeName);

// The caption of the picture `name` (relative to the picture folder) with the date text `date`,
// laid out for a W × H show area below clearTop.
CaptionLayer PictureCaption(const CString& date, const CString& name, int W, int H, int clearTop);
