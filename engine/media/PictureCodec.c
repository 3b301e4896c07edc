// The picture decoder and PNG writer behind the stb headers, built here rather than taken
// from Debian's libstb: the game's pictures are PNG and JPEG, and a decoder for any other
// format is only more code for a damaged or disguised file to reach.
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
