// The model reader on any bytes: it ends with a result code and a short message, and a
// model it accepts is written so that it reads back, settling after one rewrite.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/messages.h"
#include "files/model_file.h"
#include "model/model.h"

namespace {

model::Model m;

// As a save writes it: the text stream writes each line end as CR LF, and the reader takes
// CR LF as one line end, so a CR that a name holds before its line end stays the name's.
int read(const std::string& text) {
    std::string file;
    for (char ch : text) {
        if (ch == '\n') file += '\r';
        file += ch;
    }
    model::clear_model(m);
    return model_file::read_model_text(file.data(), file.size(), m);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A kd.cnf in the working directory only feeds the fall-backs; the writer always
    // writes the scale and the texts, so the read-back never consults it.
    model::init_model(m);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    messages::reset();
    model::comparison_scale.reset();
    model::clear_model(m);
    int r = model_file::read_model_text(reinterpret_cast<const char*>(data), size, m);
    if (r != 0 && r != 1) std::abort();
    if (std::strlen(model_file::read_message()) > 80) std::abort();
    if ((r == 0) != (model_file::reader.code == model_file::Ok)) std::abort();
    if (r == 0) {
        std::string first = model_file::format_model(m);
        if (read(first) != 0) std::abort();
        std::string second = model_file::format_model(m);
        if (read(second) != 0) std::abort();
        if (model_file::format_model(m) != second) std::abort();
    }
    model::clear_model(m);
    return 0;
}
