// The printer streams and picture files: each writer reads a rectangle of a picture pixel
// by pixel and sends its stream byte by byte through a buffered sink. They know nothing
// of the screen or of files, so tests feed them a made-up picture and collect the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace print {

// Printer types as the setup stores them.
enum PrinterType : int {
    NoPrinter = 0,
    PostScript = 1,
    LaserJet = 2,
    CanonLbp8 = 3,
    EpsonFx = 4,
    PaintJetPaper = 5,
    PaintJetTransparency = 6,
    DeskJetMono = 7,
    DeskJetColour = 8,
    PcxMono = 9,
    PcxColour = 10,
};
constexpr int PrinterTypeCount = 11;

// Palette index of a pixel, x and y in the coordinates the rectangle is given in.
struct Picture {
    int (*pixel)(const void* context, int x, int y);
    const void* context;
    int at(int x, int y) const { return pixel(context, x, y); }
};

// x2 and y2 exclusive.
struct Rect {
    int x1, y1, x2, y2;
    int width() const { return x2 - x1; }
    int height() const { return y2 - y1; }
};

// A PNG shows the rectangle as the window does: `screen_top` is the screen row of its
// y = 0 (the viewport's top), on a screen of the size given (0: a pixel a pixel); title
// in code page 437.
struct PictureInfo {
    int screen_top = 0;
    int screen_width = 0, screen_height = 0;
    const char* title = nullptr;
};

struct Mode {
    bool whole_screen = false;  // Alt+F9: placement, orientation and resolution follow it
    bool monochrome = false;    // the screen runs the monochrome colour roles
};

// Bytes out through a small buffer. `text` turns each "\n" into CR LF, as a DOS text
// stream does.
class Sink {
public:
    using Drain = void (*)(void* context, const std::uint8_t* data, std::size_t size);
    Sink(Drain drain, void* context, bool text = false)
        : drain_(drain), context_(context), text_(text) {}
    ~Sink() { flush(); }
    Sink(const Sink&) = delete;
    Sink& operator=(const Sink&) = delete;

    void put(std::uint8_t b) {
        if (text_ && b == '\n') raw('\r');
        raw(b);
    }
    void put(const char* s) {
        while (*s) put(static_cast<std::uint8_t>(*s++));
    }
    void put(const std::uint8_t* data, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) put(data[i]);
    }
    // printf into the stream (the escape sequences with their numbers).
    void format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void flush();

private:
    void raw(std::uint8_t b) {
        if (used_ == sizeof buffer_) flush();
        buffer_[used_++] = b;
    }
    Drain drain_;
    void* context_;
    bool text_;
    std::size_t used_ = 0;
    std::uint8_t buffer_[4096];
};

// A sink that appends to a string (tests, benchmarks).
void append_to_string(void* string, const std::uint8_t* data, std::size_t size);

// Whether a pixel value prints black in the two-colour outputs.
bool is_ink(int value, bool monochrome);

// The streams, one per printer type. Nothing is written for NoPrinter or an unknown type.
// The PostScript stream is text ("\n" line ends; the file turns them into CR LF), all the
// others are binary.
void write_postscript(const Picture& p, Rect r, const Mode& m, Sink& out);
void write_laserjet(const Picture& p, Rect r, const Mode& m, Sink& out);
void write_deskjet_mono(const Picture& p, Rect r, const Mode& m, Sink& out);
void write_canon(const Picture& p, Rect r, const Mode& m, Sink& out);
void write_epson(const Picture& p, Rect r, const Mode& m, Sink& out);
void write_paintjet(const Picture& p, Rect r, const Mode& m, bool transparency, Sink& out);
void write_deskjet_colour(const Picture& p, Rect r, const Mode& m, Sink& out);
// Sixteen colours, four bits a pixel, the fixed PCX palette.
void write_pcx(const Picture& p, Rect r, Sink& out);
// Two colours, one bit a pixel: ink black, everything else white.
void write_pcx_mono(const Picture& p, Rect r, const Mode& m, Sink& out);

void write_stream(int type, const Picture& p, Rect r, const Mode& m, Sink& out);
// Whether the type's file is a text stream (PostScript).
bool text_stream(int type);

// The encoders the colour streams share, exposed for tests.
// `packed` holds a row of four-bit values two to a byte; `odd_last` says its last byte
// holds only one (that byte is never merged into a run). `out` needs room for
// 2 * bytes + 2 * (bytes / 26) + 2 bytes. Both return the encoded length.
// PCL compression mode 1: (count, value) pairs, the value sent count + 1 times; no count
// byte is 0x1A and a value 0x1A is sent as 0x1B.
std::size_t pcl_runs(const std::uint8_t* packed, int bytes, bool odd_last, std::uint8_t* out);
// PCX pairs (0xC0 + n, value), n = 1..63, for every byte, values unchanged.
std::size_t pcx_runs(const std::uint8_t* packed, int bytes, bool odd_last, std::uint8_t* out);
constexpr std::size_t run_buffer_size(int bytes) { return 2 * std::size_t(bytes) + 2 * std::size_t(bytes / 26) + 2; }

}  // namespace print
