/* The one zlib call the engine makes (the CRC-32 of a kept clip), for the web build: Debian ships
   no WebAssembly zlib, and emscripten's own would be downloaded. Same polynomial, same results. */
#ifndef ZORBLENT_WEB_ZLIB_H
#define ZORBLENT_WEB_ZLIB_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef unsigned char Bytef;
typedef size_t z_size_t;
unsigned long zorblent_crc32_z(unsigned long crc, const Bytef* buf, z_size_t len);
#define crc32_z zorblent_crc32_z

#ifdef __cplusplus
}
#endif

#endif
