/*
 * Writes RGBA images as PNG files and reads 8-bit RGBA or RGB ones back, with zlib for compression
 * and checksums. WritePng lays the rows out as unfiltered scanlines, compresses them into one
 * stream, wraps that in chunks and moves the finished file into place. ReadPng goes the other way:
 * it gathers the chunks, inflates the stream, undoes each row's filter and widens RGB to RGBA. On
 * failure both return false with a reason, and the image passed to ReadPng may be partly filled.
 */
#include "app/Png.h"
#include "engine/core/Check.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace app {

namespace {
// PNG numbers are big-endian: 1280 is 0x500 and goes out as the bytes 0, 0, 5, 0.
void Put32(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(static_cast<uint8_t>(x >> 24));
    v.push_back(static_cast<uint8_t>(x >> 16));
    v.push_back(static_cast<uint8_t>(x >> 8));
    v.push_back(static_cast<uint8_t>(x));
}
// The bytes are widened to unsigned before the shift, since a byte of 128 or more moved up 24 bits
// does not fit a signed int.
uint32_t Get32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
// The length counts the data alone, while the CRC covers type and data, so start is taken after
// the length is written. An empty IEND still takes 12 bytes: length, type and CRC.
void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    Put32(out, static_cast<uint32_t>(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    Put32(out, static_cast<uint32_t>(crc));
}
constexpr uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
}  // namespace

bool WritePng(const std::string& path, const Image& img, std::string& error) {
    // The row copies below rely on this check to stay inside the pixels. The cast makes the
    // product size_t, so a large image does not overflow int.
    if (img.width <= 0 || img.height <= 0 ||
        img.rgba.size() != static_cast<size_t>(img.width) * img.height * 4) {
        error = GS_HERE("image size does not match its pixels");
        return false;
    }
    std::vector<uint8_t> raw;
    size_t stride = static_cast<size_t>(img.width) * 4;
    // Each row gets one extra byte for its filter type: a 2x2 image has a stride of 8 and 18 raw
    // bytes.
    raw.reserve((stride + 1) * img.height);
    for (int y = 0; y < img.height; ++y) {
        raw.push_back(0);  // no filter
        const uint8_t* row = img.rgba.data() + stride * y;
        raw.insert(raw.end(), row, row + stride);
    }
    // Holds the worst-case size going in; compress2 replaces it with the real length, which the
    // resize below needs.
    uLongf zsize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> z(zsize);
    if (compress2(z.data(), &zsize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) {
        error = GS_HERE("compression failed");
        return false;
    }
    z.resize(zsize);

    std::vector<uint8_t> out(kSignature, kSignature + 8);
    std::vector<uint8_t> ihdr;
    Put32(ihdr, static_cast<uint32_t>(img.width));
    Put32(ihdr, static_cast<uint32_t>(img.height));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
    Chunk(out, "IHDR", ihdr);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});

    // Written under a temporary name and then renamed, so a failed write leaves an earlier file at
    // path as it was.
    std::string tmp = path + ".tmp";
    std::unique_ptr<FILE, FileCloser> f(std::fopen(tmp.c_str(), "wb"));
    if (!f) {
        error = GS_HERE("cannot write '" + path + "'");
        return false;
    }
    bool ok = std::fwrite(out.data(), 1, out.size(), f.get()) == out.size();
    // fclose flushes, so a full disk may show only here. It stands before `&& ok` to run even
    // after a short write, and release() keeps the unique_ptr from closing the file again.
    ok = std::fclose(f.release()) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        error = GS_HERE("cannot write '" + path + "'");
        return false;
    }
    return true;
}

bool ReadPng(const std::string& path, Image& img, std::string& error) {
    std::unique_ptr<FILE, FileCloser> f(std::fopen(path.c_str(), "rb"));
    if (!f) {
        error = GS_HERE("cannot open '" + path + "'");
        return false;
    }
    std::vector<uint8_t> data;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0)
        data.insert(data.end(), buf, buf + n);
    if (data.size() < 8 || std::memcmp(data.data(), kSignature, 8) != 0) {
        error = GS_HERE("not a PNG file");
        return false;
    }
    std::vector<uint8_t> z;
    int w = 0, h = 0;
    size_t channels = 4;  // RGBA; RGB (as browsers save screenshots) is widened to it
    // A chunk is at least 12 bytes: length, type and CRC around the body. One that claims more
    // than the file holds ends the walk, and a header or pixels lost that way fail the checks
    // below.
    for (size_t p = 8; p + 12 <= data.size();) {
        uint32_t len = Get32(&data[p]);
        if (p + 12 + len > data.size()) break;
        const char* type = reinterpret_cast<const char*>(&data[p + 4]);
        const uint8_t* body = &data[p + 8];
        if (std::memcmp(type, "IHDR", 4) == 0 && len >= 13) {
            w = static_cast<int>(Get32(body));
            h = static_cast<int>(Get32(body + 4));
            if (body[8] != 8 || (body[9] != 6 && body[9] != 2) || body[12] != 0) {
                error = GS_HERE("only 8-bit RGBA or RGB without interlace is read");
                return false;
            }
            channels = body[9] == 6 ? 4 : 3;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // The compressed stream may be split over several IDAT chunks at any byte, so the
            // pieces are joined before inflating.
            z.insert(z.end(), body, body + len);
        }
        p += 12 + len;
    }
    // A header size of 2^31 or more turns negative in the cast to int and is caught here too. The
    // upper bound limits the allocations below.
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) {
        error = GS_HERE("bad image size");
        return false;
    }
    const size_t stride = static_cast<size_t>(w) * channels;
    std::vector<uint8_t> raw((stride + 1) * h);
    uLongf rawSize = static_cast<uLongf>(raw.size());
    // A stream that inflates without error but to fewer bytes than the header promises is refused
    // as well.
    if (uncompress(raw.data(), &rawSize, z.data(), static_cast<uLong>(z.size())) != Z_OK ||
        rawSize != raw.size()) {
        error = GS_HERE("bad image data");
        return false;
    }
    img.width = w;
    img.height = h;
    std::vector<uint8_t> pixels(stride * h, 0);
    // The row above; all zeros for the first row, as the PNG filters define it.
    std::vector<uint8_t> prev(stride, 0);
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = &raw[(stride + 1) * y];
        uint8_t filter = src[0];
        uint8_t* dst = &pixels[stride * y];
        for (size_t x = 0; x < stride; ++x) {
            // a is the same channel one pixel to the left, b the byte above, c the one above and
            // to the left; past the left edge a and c are 0. They come from rows already restored,
            // so rows and bytes must be handled in order.
            int a = x >= channels ? dst[x - channels] : 0, b = prev[x],
                c = x >= channels ? prev[x - channels] : 0;
            int v = src[x + 1];
            switch (filter) {
                case 0:
                    break;
                case 1:
                    v += a;
                    break;
                case 2:
                    v += b;
                    break;
                case 3:
                    v += (a + b) / 2;
                    break;
                case 4: {
                    // Takes whichever of a, b, c lies nearest to a + b - c, ties going to a, then
                    // b. With a=10, b=20, c=12 the estimate is 18, the distances are 8, 2 and 6,
                    // and b is added.
                    int pp = a + b - c, pa = std::abs(pp - a), pb = std::abs(pp - b),
                        pc = std::abs(pp - c);
                    v += (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
                    break;
                }
                default:
                    error = GS_HERE("bad filter");
                    return false;
            }
            // Filter sums wrap at 256: 250 + 10 is stored as 4.
            dst[x] = static_cast<uint8_t>(v);
        }
        std::memcpy(prev.data(), dst, stride);
    }
    if (channels == 4) {
        img.rgba = std::move(pixels);
        return true;
    }
    // Filling with 255 first makes alpha opaque; the loop then overwrites only the three colour
    // bytes of each pixel.
    img.rgba.assign(static_cast<size_t>(w) * h * 4, 255);
    for (size_t i = 0, n = static_cast<size_t>(w) * h; i < n; ++i)
        std::memcpy(&img.rgba[i * 4], &pixels[i * 3], 3);
    return true;
}

}  // namespace app
