// Turning and mirroring a picture in memory, as a camera's orientation tag asks.
#pragma once

class CImageImpl;

// Turns the picture stored in the Exif orientation `orientation` (2 to 8) upright; 1 and codes
// outside 1 to 8 leave it as it is. Pictures of 8 and 24 bits are turned as they are, palette and
// colour table kept; fewer bits are widened to 8 first, 16 and 32 bits and run-length rows become
// 24 bits. 1 on success, 0 with the picture unchanged when a block cannot be made.
int TurnUpright(CImageImpl& image, int orientation);
