// Reading and writing an open stream; text mode's CR LF and end-of-text mark.
#include "platform/dosfs.h"
#include "platform/dosfs_internal.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace dosfs {

// Readers work from memory, while writers pass straight through to their stdio stream. open_reader
// loads a whole regular file, converts it in text mode and lays an fmemopen stream over the bytes;
// the reading calls use that stream and turn down null or any other kind of File. Printing goes
// through write_bytes, which expands line feeds in text mode, whereas write() puts its bytes out
// unchanged. A short write sets both the module's error and the stream's own failed flag, which
// failed() still reports later.
File* open_reader(const std::string& host, bool text, bool null_device) {
    File* f = new_file(Kind::Reader, text);
    if (!null_device) {
        struct stat before;
        // A stat that fails is let through, so that fopen below supplies the errno for a missing
        // or unreachable file.
        if (stat(host.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
            delete f;  // a directory, pipe or device: opening a pipe would wait forever
            state.error = Error::NotFound;
            return nullptr;
        }
        FILE* raw = std::fopen(host.c_str(), "rb");
        if (!raw) {
            // Taken before the delete, which could change errno.
            state.error = error_from_errno(errno);
            delete f;
            return nullptr;
        }
        struct stat st;
        // Checked again on the open handle, since the name may have come to mean something else
        // after the stat above.
        if (fstat(fileno(raw), &st) != 0 || !S_ISREG(st.st_mode)) {
            std::fclose(raw);
            delete f;
            state.error = Error::NotFound;
            return nullptr;
        }
        char chunk[8192];
        std::size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, raw)) > 0) f->content.insert(f->content.end(), chunk, chunk + n);
        bool bad = std::ferror(raw);
        std::fclose(raw);
        if (bad) {
            delete f;
            state.error = Error::Io;
            return nullptr;
        }
    }
    if (text) {
        std::vector<char>& c = f->content;
        // Compacts in place: out never passes i, so no unread byte is overwritten. "A\r\nB\x1AC"
        // becomes "A\nB"; a carriage return without a line feed after it stays.
        std::size_t out = 0;
        for (std::size_t i = 0; i < c.size(); ++i) {
            if (c[i] == 0x1A) break;  // DOS end of text
            if (c[i] == '\r' && i + 1 < c.size() && c[i + 1] == '\n') continue;
            c[out++] = c[i];
        }
        c.resize(out);
    }
    f->content.push_back('\0');  // fmemopen needs a valid pointer even for empty files
    // The size leaves out the added zero. The stream reads content's own buffer, so content must
    // not grow or be freed while the stream is open.
    f->stream = fmemopen(f->content.data(), f->content.size() - 1, "r");
    if (!f->stream) {
        delete f;
        state.error = Error::Io;
        return nullptr;
    }
    return track(f);
}

namespace {

bool write_bytes(File* f, const char* data, std::size_t size) {
    if (!f || f->kind == Kind::Reader || !f->stream) return fail(Error::BadName);
    bool ok = true;
    if (!f->text) {
        ok = std::fwrite(data, 1, size, f->stream) == size;
    } else {
        // First byte not yet written: "ab\ncd" goes out as "ab", CR LF, "cd".
        std::size_t start = 0;
        for (std::size_t i = 0; i < size && ok; ++i) {
            if (data[i] != '\n') continue;
            if (i > start) ok = std::fwrite(data + start, 1, i - start, f->stream) == i - start;
            if (ok) ok = std::fwrite("\r\n", 1, 2, f->stream) == 2;
            start = i + 1;
        }
        if (ok && start < size) ok = std::fwrite(data + start, 1, size - start, f->stream) == size - start;
    }
    if (!ok) {
        f->failed = true;
        return fail(Error::Io);
    }
    return true;
}

}  // namespace

int get_char(File* f) {
    if (!f || f->kind != Kind::Reader) return EOF;
    return std::fgetc(f->stream);
}

int unget_char(int c, File* f) {
    if (!f || f->kind != Kind::Reader) return EOF;
    return std::ungetc(c, f->stream);
}

char* read_line(char* buffer, int size, File* f) {
    if (!f || f->kind != Kind::Reader) return nullptr;
    return std::fgets(buffer, size, f->stream);
}

int scan(File* f, const char* format, ...) {
    if (!f || f->kind != Kind::Reader) return EOF;
    va_list args;
    va_start(args, format);
    int n = std::vfscanf(f->stream, format, args);
    va_end(args);
    return n;
}

std::size_t read(void* buffer, std::size_t size, File* f) {
    if (!f || f->kind != Kind::Reader) return 0;
    return std::fread(buffer, 1, size, f->stream);
}

// As with feof, true only once a read has run into the end, not when the last byte has been taken.
bool at_end(File* f) { return !f || f->kind != Kind::Reader || std::feof(f->stream); }

FILE* read_stream(File* f) { return f && f->kind == Kind::Reader ? f->stream : nullptr; }

int put_char(int c, File* f) {
    char byte = char(c);
    // The cast keeps byte 0xFF (returned as 255) distinct from EOF.
    return write_bytes(f, &byte, 1) ? (unsigned char)byte : EOF;
}

int put_string(const char* s, File* f) {
    if (!s) return EOF;
    return write_bytes(f, s, std::strlen(s)) ? 0 : EOF;
}

int vprint(File* f, const char* format, va_list args) {
    char small[1024];
    va_list again;
    // The first vsnprintf uses up args, so a second pass needs its own copy.
    va_copy(again, args);
    int n = std::vsnprintf(small, sizeof small, format, args);
    if (n < 0) {
        va_end(again);
        return -1;
    }
    bool ok;
    // n leaves out the terminator: 1023 characters still fit, 1024 take the second pass.
    if (std::size_t(n) < sizeof small) {
        ok = write_bytes(f, small, std::size_t(n));
    } else {
        std::vector<char> big(std::size_t(n) + 1);
        std::vsnprintf(big.data(), big.size(), format, again);
        ok = write_bytes(f, big.data(), std::size_t(n));
    }
    va_end(again);
    return ok ? n : -1;
}

int print(File* f, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = vprint(f, format, args);
    va_end(args);
    return n;
}

// Returns size or 0, even when part of the data went out.
std::size_t write(const void* data, std::size_t size, File* f) {
    if (!f || f->kind == Kind::Reader || !f->stream) return 0;
    if (std::fwrite(data, 1, size, f->stream) != size) {
        f->failed = true;
        state.error = Error::Io;
        return 0;
    }
    return size;
}

bool flush(File* f) {
    if (!f || !f->stream) return fail(Error::BadName);
    if (f->kind == Kind::Reader) return true;
    if (std::fflush(f->stream) != 0) {
        f->failed = true;
        return fail(Error::Io);
    }
    return true;
}

bool failed(File* f) { return !f || f->failed || (f->stream && std::ferror(f->stream)); }

}  // namespace dosfs
