// The engine stand-in's image: decoding tiny PNG and JPEG files the tests
// make, clean failures on broken or lying files, and save-then-load round
// trips.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "game_fixture.h"
#include "image_files.h"
#include "platform/Image.h"

using namespace cocos2d;
using image_files::Bytes;
using PixelFormat = Texture2D::PixelFormat;

namespace {

// Premultiplied on load: (0, 255, 0, 128) becomes (0, 128, 0, 128).
const Bytes kRGBA = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 255, 255, 255, 255};
// Opaque pixels stay as they are, while the third pixel loses its blue altogether, since its alpha
// is 0.
const Bytes kRGBAPremultiplied = {255, 0, 0, 255, 0, 128, 0, 128, 0, 0, 0, 0, 255, 255, 255, 255};

// Repeatable bytes that differ from their neighbours: 0, 37, 74 and so on, wrapping at 256, so i =
// 7 gives 259 - 256 = 3. The variety keeps the encoded files from shrinking to almost nothing,
// which leaves image data to cut or damage.
Bytes gradient(int width, int height, int components) {
    Bytes pixels(static_cast<std::size_t>(width) * height * components);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>((i * 37) % 256);
    return pixels;
}

// An image for the test's scope.
struct Owned {
    // The release in the destructor pairs with this new, so a failed ASSERT that leaves the test
    // early still lets the image go.
    Image* image = new Image();
    ~Owned() { image->release(); }
};

bool decode(Image* image, const Bytes& file) {
    return image->initWithImageData(file.data(), static_cast<ssize_t>(file.size()));
}

// One file and what decoding it must give. Rows that must fail stop after the width of 0; the
// fields left out are zeroed by aggregate initialisation and the test does not read them.
struct DecodeCase {
    const char* name;
    Bytes file;
    int width;  // 0: must fail
    int height;
    PixelFormat format;
    int bitsPerPixel;
    bool alpha;
    Image::Format type;
};

// Builds the table from a few good files. The damaged rows are mostly copies of those with one
// thing changed, so a failure points at that one change.
std::vector<DecodeCase> decodeCases() {
    Bytes rgbaPng = image_files::png(2, 2, PNG_COLOR_TYPE_RGBA, kRGBA);
    Bytes bigPng = image_files::png(64, 64, PNG_COLOR_TYPE_RGB, gradient(64, 64, 3));
    Bytes jpegFile = image_files::jpeg(16, 8, 3, gradient(16, 8, 3));
    Bytes corrupt = bigPng;
    corrupt[corrupt.size() / 2] ^= 0xFF;  // inside the image data: its CRC no longer matches
    // Two bytes between the first marker segment (APP0) and the next: data
    // libjpeg skips, warning that it is corrupt.
    Bytes strayBytes = jpegFile;
    // The segment's length sits at offsets 4 and 5, after SOI (2 bytes) and the APP0 marker (2),
    // and counts itself. A length of 16 puts the next marker at 4 + 16 = 20.
    const std::size_t afterApp0 = 4 + (std::size_t{strayBytes[4]} << 8 | strayBytes[5]);
    strayBytes.insert(strayBytes.begin() + static_cast<std::ptrdiff_t>(afterApp0), {0x12, 0x34});
    // The APP0 segment's length claims more than the file holds.
    Bytes longMarker = jpegFile;
    // Both length bytes become 0xF0, which claims 0xF0F0 = 61680 bytes.
    longMarker[4] = longMarker[5] = 0xF0;
    // Chunks whose contents no pixel depends on, a long text among them.
    const std::string text = "Comment" + std::string(1, '\0') + std::string(100000, 'x');
    // Each call inserts right after IHDR, so the chunks end up in reverse order of the calls:
    // gAMA, eXIf, tEXt, then the image data.
    Bytes withChunks = image_files::withChunk(rgbaPng, "tEXt", Bytes(text.begin(), text.end()));
    withChunks = image_files::withChunk(withChunks, "eXIf", {'M', 'M', 0, 42, 0, 0, 0, 8, 0, 0});
    withChunks = image_files::withChunk(withChunks, "gAMA", {0, 0, 0xB1, 0x8F});
    // Cutting 12 bytes from a PNG removes exactly its IEND chunk: length, type and CRC of 4 bytes
    // each, with no data. In the palette rows, one tRNS entry is enough to turn the expected
    // format from RGB888 to RGBA8888.
    return {
        {"PNG RGBA", rgbaPng, 2, 2, PixelFormat::RGBA8888, 32, true, Image::Format::PNG},
        {"PNG RGBA interlaced", image_files::png(2, 2, PNG_COLOR_TYPE_RGBA, kRGBA, {}, {}, true), 2, 2,
         PixelFormat::RGBA8888, 32, true, Image::Format::PNG},
        {"PNG RGB", image_files::png(3, 1, PNG_COLOR_TYPE_RGB, {1, 2, 3, 4, 5, 6, 7, 8, 9}), 3, 1,
         PixelFormat::RGB888, 24, false, Image::Format::PNG},
        {"PNG grey", image_files::png(2, 1, PNG_COLOR_TYPE_GRAY, {10, 200}), 2, 1, PixelFormat::I8, 8, false,
         Image::Format::PNG},
        {"PNG grey and alpha", image_files::png(1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, {10, 200}), 1, 1, PixelFormat::AI88,
         16, true, Image::Format::PNG},
        {"PNG palette", image_files::png(2, 1, PNG_COLOR_TYPE_PALETTE, {0, 1}, {255, 0, 0, 0, 0, 255}), 2, 1,
         PixelFormat::RGB888, 24, false, Image::Format::PNG},
        {"PNG palette with alpha", image_files::png(2, 1, PNG_COLOR_TYPE_PALETTE, {0, 1}, {255, 0, 0, 0, 0, 255}, {0}),
         2, 1, PixelFormat::RGBA8888, 32, true, Image::Format::PNG},
        {"PNG with text, Exif and gamma chunks", withChunks, 2, 2, PixelFormat::RGBA8888, 32, true, Image::Format::PNG},
        {"JPEG", jpegFile, 16, 8, PixelFormat::RGB888, 24, false, Image::Format::JPG},
        {"JPEG grey", image_files::jpeg(8, 8, 1, gradient(8, 8, 1)), 8, 8, PixelFormat::I8, 8, false,
         Image::Format::JPG},
        {"truncated PNG", image_files::truncated(bigPng, bigPng.size() * 2 / 3), 0},
        {"PNG without its end", image_files::truncated(bigPng, bigPng.size() - 12), 0},
        {"PNG claiming 100000 x 100000", image_files::withClaimedSize(rgbaPng, 100000, 100000), 0},
        {"PNG claiming more than its bytes can hold", image_files::withClaimedSize(rgbaPng, 8000, 8000), 0},
        {"PNG with a broken CRC", corrupt, 0},
        {"truncated JPEG", image_files::truncated(jpegFile, jpegFile.size() / 2), 0},
        {"JPEG claiming 16384 x 4096", image_files::jpegWithClaimedSize(jpegFile, 16384, 4096), 0},
        {"JPEG claiming more than its bytes can hold", image_files::jpegWithClaimedSize(jpegFile, 4096, 4096), 0},
        {"JPEG with stray bytes between its segments", strayBytes, 0},
        {"JPEG whose segment claims more than the file holds", longMarker, 0},
        {"PNG whose text chunk claims more than the file holds",
         image_files::withChunk(rgbaPng, "tEXt", {'a', 0, 'b'}, 0x7ffffff0), 0},
        {"JPEG header only", image_files::truncated(jpegFile, 3), 0},
        {"PNG signature only", image_files::truncated(rgbaPng, 8), 0},
        {"neither PNG nor JPEG", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, 0},
        {"empty", {}, 0},
    };
}

}  // namespace

// Every row is decoded into an image that already holds a grey pixel, then checked in full for
// either outcome: the described picture, or an image reset to its empty state.
TEST(Image, DecodesEachKindOrFailsCleanly) {
    for (const DecodeCase& c : decodeCases()) {
        SCOPED_TRACE(c.name);
        Owned r;
        Image* image = r.image;
        // A failure after a success leaves nothing of the earlier image.
        ASSERT_TRUE(decode(image, image_files::png(1, 1, PNG_COLOR_TYPE_GRAY, {7})));
        bool ok = decode(image, c.file);
        // This must be an ASSERT: the checks below read the image according to the expected
        // outcome and mean nothing if the other one happened. It ends the whole test, not just
        // this row.
        ASSERT_EQ(ok, c.width != 0);
        if (!ok) {
            EXPECT_EQ(image->getData(), nullptr);
            EXPECT_EQ(image->getDataLen(), 0);
            EXPECT_EQ(image->getWidth(), 0);
            EXPECT_EQ(image->getFileType(), Image::Format::UNKNOWN);
            EXPECT_EQ(image->getRenderFormat(), PixelFormat::NONE);
            continue;
        }
        EXPECT_EQ(image->getWidth(), c.width);
        EXPECT_EQ(image->getHeight(), c.height);
        EXPECT_EQ(image->getRenderFormat(), c.format);
        EXPECT_EQ(image->getBitPerPixel(), c.bitsPerPixel);
        EXPECT_EQ(image->hasAlpha(), c.alpha);
        // Loading multiplies the colours by alpha whenever there is one, so both flags are
        // expected to agree.
        EXPECT_EQ(image->hasPremultipliedAlpha(), c.alpha);
        EXPECT_EQ(image->getFileType(), c.type);
        // Rows are packed without padding: the 3 x 1 RGB image takes 3 * 24 / 8 = 9 bytes, not 12
        // as with rows aligned to 4.
        EXPECT_EQ(image->getDataLen(), c.width * c.height * c.bitsPerPixel / 8);
        EXPECT_FALSE(image->isCompressed());
    }
}

TEST(Image, PixelsArriveTopRowFirstWithAlphaPremultiplied) {
    Owned r;
    ASSERT_TRUE(decode(r.image, image_files::png(2, 2, PNG_COLOR_TYPE_RGBA, kRGBA)));
    // 2 x 2 pixels of 4 bytes make 16; the first 8 are the top row, red and then half-transparent
    // green.
    EXPECT_EQ(Bytes(r.image->getData(), r.image->getData() + 16), kRGBAPremultiplied);

    // Palette entries expand to colours; index 0 is transparent through tRNS.
    ASSERT_TRUE(decode(r.image, image_files::png(2, 1, PNG_COLOR_TYPE_PALETTE, {1, 0}, {9, 9, 9, 0, 0, 255}, {0})));
    // Index 1 comes first: blue, and opaque because tRNS lists only entry 0. Index 0 is (9, 9, 9)
    // with alpha 0, which premultiplies to four zeros.
    EXPECT_EQ(Bytes(r.image->getData(), r.image->getData() + 8), (Bytes{0, 0, 255, 255, 0, 0, 0, 0}));
}

TEST(Image, LyingHeaderFailsWithoutWaiting) {
    // 8000 x 8000 RGBA would be 256 MB of pixels from a file of a few dozen
    // bytes: refused before any of it is allocated or inflated.
    // A JPEG of a few hundred bytes claiming 16384 x 4096: 64 megapixels.
    const Bytes lying[] = {
        image_files::withClaimedSize(image_files::png(2, 2, PNG_COLOR_TYPE_RGBA, kRGBA), 8000, 8000),
        image_files::jpegWithClaimedSize(image_files::jpeg(16, 16, 3, gradient(16, 16, 3)), 16384, 4096),
    };
    for (const Bytes& file : lying) {
        Owned r;
        // The clock starts after the file and the image are made, so only the decoding is timed.
        auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(decode(r.image, file));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    }
}

// The process's peak resident memory, in KiB; -1 when unknown.
long long peakKiB() {
    // The kernel reports the peak as a line such as "VmHWM:    5120 kB". Six characters of label
    // are cut off; stoll then skips the blanks and stops before the unit, giving 5120.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6));
    return -1;
}

// How far the peak resident memory rises while `work` runs, in KiB, in a
// child forked for it whose peak is reset first (-1 when it cannot be
// measured).
long long peakRiseInChild(const std::function<void()>& work) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    // A process's peak does not fall when memory is freed, so each measurement gets a process of
    // its own, with the earlier work of the tests left out by the reset.
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        long long rise = -1;
        std::ofstream reset("/proc/self/clear_refs");
        // Writing 5 to clear_refs sets the peak back to the current resident size.
        reset << "5";
        // The stream buffers the text, so a refusal by the kernel only shows once closing has
        // flushed it. The test of the stream state below depends on this.
        reset.close();
        if (reset) {
            const long long before = peakKiB();
            work();
            const long long after = peakKiB();
            if (before >= 0 && after >= 0) rise = after - before;
        }
        const bool sent = write(pipeEnds[1], &rise, sizeof rise) == sizeof rise;
        // _exit skips the exit handlers and the flushing of stdio buffers copied from the parent,
        // which would otherwise print the parent's pending output twice.
        _exit(sent ? 0 : 1);
    }
    // The parent must give up its own write end: while it is open, the read below would wait
    // forever for a child that died without sending anything.
    close(pipeEnds[1]);
    long long rise = -1;
    // A short read means the child ended before it sent its result, which counts as not measured.
    if (child < 0 || read(pipeEnds[0], &rise, sizeof rise) != sizeof rise) rise = -1;
    close(pipeEnds[0]);
    // Collects the finished child so that it does not stay behind as a zombie.
    if (child > 0) waitpid(child, nullptr, 0);
    return rise;
}

TEST(Image, AChunkClaimingTwoGigabytesCostsLittle) {
    // A one-pixel PNG with a chunk after its header that claims 0x7ffffff0
    // bytes and holds three: libpng would clear a buffer of that length for
    // some before finding the file short.
    const Bytes onePixel = image_files::png(1, 1, PNG_COLOR_TYPE_GRAY, {7});
    // The lower-case first letter marks a chunk as one a decoder may ignore, so the type alone is
    // no reason to refuse the file. prIv stands for types libpng does not know.
    for (const char* type : {"tEXt", "zTXt", "iTXt", "iCCP", "sPLT", "eXIf", "prIv"}) {
        SCOPED_TRACE(type);
        // The claim lies just below 0x7fffffff, the longest length PNG allows, so the length field
        // itself is legal.
        const Bytes file = image_files::withChunk(onePixel, type, {'a', 0, 'b'}, 0x7ffffff0);
        // The child's result is not looked at, because a failed expectation there would not reach
        // the parent; the parent decodes the file again below.
        const long long rise = peakRiseInChild([&] {
            Owned r;
            decode(r.image, file);
        });
        // Without this check a rise of -1 would pass the limit below as a small number.
        ASSERT_GE(rise, 0) << "the child's peak memory could not be measured";
        // 16 MiB leaves room for ordinary decoding and is far below the 2 GiB claimed.
        EXPECT_LT(rise, 16 * 1024) << "KiB";
        Owned r;
        EXPECT_FALSE(decode(r.image, file));
    }
}

TEST(Image, ReadsFilesThroughFileUtils) {
    GameFolder folder;
    // image_files::write opens a file but makes no folders, so art must exist first.
    std::filesystem::create_directories(folder.path("art"));
    image_files::write(folder.path("art/a.png"), image_files::png(2, 2, PNG_COLOR_TYPE_RGBA, kRGBA));
    Owned r;
    ASSERT_TRUE(r.image->initWithImageFile("art/a.png"));
    // The image is loaded by its relative name but reports the full path it was found at.
    EXPECT_EQ(r.image->getFilePath(), folder.path("art/a.png").string());
    EXPECT_EQ(r.image->getWidth(), 2);
    // The same image is used again, so this also shows that a failed load clears the path of the
    // earlier one.
    EXPECT_FALSE(r.image->initWithImageFile("art/missing.png"));
    EXPECT_EQ(r.image->getFilePath(), "");
}

// 2 x 2 pixels at 4 bytes need 16. One byte short, 16 bits per component, and a negative width are
// each refused; the last would slip through a bare length check, as -2 * 2 * 4 = -16 is less than
// 16.
TEST(Image, RawDataMustHoldEveryPixel) {
    Owned r;
    EXPECT_FALSE(r.image->initWithRawData(kRGBA.data(), 15, 2, 2, 8));
    EXPECT_FALSE(r.image->initWithRawData(kRGBA.data(), 16, 2, 2, 16));
    EXPECT_FALSE(r.image->initWithRawData(kRGBA.data(), 16, -2, 2, 8));
    ASSERT_TRUE(r.image->initWithRawData(kRGBA.data(), 16, 2, 2, 8));
    EXPECT_EQ(r.image->getFileType(), Image::Format::RAW_DATA);
    EXPECT_EQ(r.image->getRenderFormat(), PixelFormat::RGBA8888);
    // Raw pixels are taken as they are: not marked premultiplied, and the bytes below equal the
    // input.
    EXPECT_FALSE(r.image->hasPremultipliedAlpha());
    EXPECT_EQ(Bytes(r.image->getData(), r.image->getData() + 16), kRGBA);
}

TEST(Image, SavesAndLoadsBack) {
    GameFolder folder;
    Owned source;
    ASSERT_TRUE(decode(source.image, image_files::png(2, 2, PNG_COLOR_TYPE_RGBA, kRGBA)));

    struct SaveCase {
        const char* file;
        bool toRGB;
        PixelFormat format;
        Image::Format type;
    };
    // JPEG holds no alpha, so photo.jpg comes back as RGB888 even though toRGB is false. UPPER.PNG
    // shows that the case of the extension does not matter.
    const SaveCase cases[] = {
        {"keep.png", false, PixelFormat::RGBA8888, Image::Format::PNG},
        {"rgb.png", true, PixelFormat::RGB888, Image::Format::PNG},
        {"UPPER.PNG", false, PixelFormat::RGBA8888, Image::Format::PNG},
        {"photo.jpg", false, PixelFormat::RGB888, Image::Format::JPG},
        {"photo.jpeg", true, PixelFormat::RGB888, Image::Format::JPG},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(source.image->saveToFile(c.file, c.toRGB));
        Owned back;
        ASSERT_TRUE(back.image->initWithImageFile(c.file));
        EXPECT_EQ(back.image->getRenderFormat(), c.format);
        EXPECT_EQ(back.image->getFileType(), c.type);
        EXPECT_EQ(back.image->getWidth(), 2);
        EXPECT_EQ(back.image->getHeight(), 2);
    }

    // PNG keeps straight alpha: the premultiplied pixels come back as they
    // were, not darkened a second time.
    Owned back;
    // Reads keep.png as the loop above left it, so this part depends on that row having been
    // saved.
    ASSERT_TRUE(back.image->initWithImageFile("keep.png"));
    // The half-transparent green is stored as 128 * 255 / 128 = 255 and becomes 128 again on load.
    EXPECT_EQ(Bytes(back.image->getData(), back.image->getData() + 16), kRGBAPremultiplied);
    // Without alpha the colours are those over black.
    ASSERT_TRUE(back.image->initWithImageFile("rgb.png"));
    EXPECT_EQ(Bytes(back.image->getData(), back.image->getData() + 12),
              (Bytes{255, 0, 0, 0, 128, 0, 0, 0, 0, 255, 255, 255}));
}

TEST(Image, JpegRoundTripStaysWithinTolerance) {
    GameFolder folder;
    Bytes pixels(32 * 32 * 3);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            unsigned char* p = &pixels[(y * 32 + x) * 3];
            // The largest value is 31 * 8 = 248, so nothing wraps. A sudden jump in colour would
            // cost JPEG far more accuracy than this smooth ramp.
            p[0] = static_cast<unsigned char>(x * 8), p[1] = static_cast<unsigned char>(y * 8), p[2] = 100;
        }
    Owned source;
    ASSERT_TRUE(decode(source.image, image_files::png(32, 32, PNG_COLOR_TYPE_RGB, pixels)));
    ASSERT_TRUE(source.image->saveToFile("smooth.jpg"));
    Owned back;
    ASSERT_TRUE(back.image->initWithImageFile("smooth.jpg"));
    // Equal lengths must be certain before the loop below indexes both buffers.
    ASSERT_EQ(back.image->getDataLen(), static_cast<ssize_t>(pixels.size()));
    int worst = 0;
    // Both bytes are promoted to int, so the difference can go negative before abs takes its size.
    for (std::size_t i = 0; i < pixels.size(); ++i) worst = std::max(worst, std::abs(back.image->getData()[i] - pixels[i]));
    EXPECT_LE(worst, 12);
}

TEST(Image, SaveRefusesWhatItCannotWrite) {
    GameFolder folder;
    Owned empty;
    EXPECT_FALSE(empty.image->saveToFile("empty.png"));
    Owned source;
    ASSERT_TRUE(decode(source.image, image_files::png(1, 1, PNG_COLOR_TYPE_GRAY, {7})));
    // In turn: an unsupported extension, no extension at all, a folder that does not exist, and an
    // empty name.
    for (const char* name : {"picture.bmp", "png", "no-folder/x.png", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(source.image->saveToFile(name));
        // A refused save must leave no file. The test of *name drops this check for the empty
        // name, which names no file to look for.
        EXPECT_FALSE(std::filesystem::exists(folder.path(name)) && *name);
    }
    // A grey image is written as colour.
    ASSERT_TRUE(source.image->saveToFile("grey.png"));
    Owned back;
    ASSERT_TRUE(back.image->initWithImageFile("grey.png"));
    EXPECT_EQ(Bytes(back.image->getData(), back.image->getData() + 3), (Bytes{7, 7, 7}));
}
