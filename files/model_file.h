// The .MOD model file: reader and writer.
//
// The reader changes the model as it goes and returns 0 (success) or 1 (failure) with a
// message of at most 80 characters in its message buffer; it shows nothing. The caller
// clears the model before the call and again after a failure. The comparison scale and
// texts the file carries come back as data (FileSettings); apply_settings puts them where
// the running program keeps them (model::comparison_scale, the message table's writable
// buffers) and takes what the file lacks from kd.cnf.
#pragma once

#include <cstddef>
#include <string>

namespace dosfs {
struct File;
}
namespace model {
struct Model;
}

namespace model_file {

constexpr int MessageSize = 81;        // 80 characters and the terminator
constexpr int StringLimit = 256;       // characters read before the closing quote
constexpr int TitleChars = 40;
constexpr int NameChars = 8;
constexpr int DescriptionChars = 40;
constexpr int UnitChars = 9;
constexpr int AttributeChars = 8;
constexpr int TextChars = 21;

// Result codes. 1..13 index the message table "syntax error in %s" ...; the others are
// the failures before the element list.
enum Code {
    Ok = 0,
    SyntaxError = 1,        // "syntax error in %s"
    StringExpected = 2,     // "string expected in %s"
    PointExpected = 3,      // "point expected in %s"
    CompError = 4,          // "error in comp list in %s"
    DirwgError = 5,         // "error in dirwg list in %s"
    ValfnError = 6,         // "error in valfn in %s"
    AttribError = 7,        // "error in attr list in %s"
    UnknownLabel = 8,       // "unrecognized label in %s"
    OutOfRange = 9,         // "value out of range in %s"
    ConnError = 10,         // "error in conn list in %s"
    OutOfMemory = 11,       // "Out of memory"
    BadVersion = 12,        // "Unrecognized model version number '%c%c'"
    ScaleError = 13,        // "error in comparison scale"
    NotModelFile = 20,      // "Not a KADRO model file"
    TitleError = 21,        // "Error in model name"
    ConversionError = 22,   // "Error in conversion mode"
};

// What the last read_model left behind.
struct Reader {
    int code;                        // Code
    char element_name[11];           // name of the element most recently read; "in model"
    char version[2];                 // the two version characters as read
    char message[MessageSize];       // the text for `code` ("" after success)
    void reset();
};
extern Reader reader;

// The comparison scale and texts of a file, each as far as it was read.
struct FileSettings {
    int scale_read = -1;   // values read from "cmpscale(" (0..9), -1: no such section
    float scale[9] = {};
    int texts_read = -1;   // texts read from "cmptexts(" (0..27), -1: no such section
    char texts[3][9][TextChars + 1] = {};   // language, then code 1 up, as in the file
};

// Read a model from text (CR LF or LF line ends; a Ctrl+Z ends the text as in a DOS
// text stream). 0 success, 1 failure (reader.code / reader.message tell which).
int parse_model_text(const char* data, std::size_t size, model::Model& m,
                     FileSettings& settings);
// Put what a file carried in force; what it lacked comes from kd.cnf: its scale (which also
// sets the model's conversion mode to 0) and its texts. A scale section that broke off
// keeps the values read and ends the file before its texts.
void apply_settings(const FileSettings& settings, model::Model& m);
// parse_model_text, then apply_settings.
int read_model_text(const char* data, std::size_t size, model::Model& m);
// The same from an open stream (read to its end).
int read_model(dosfs::File* f, model::Model& m);
const char* read_message();   // reader.message
// How a failed load is reported: the file's name, then the reader's message.
constexpr const char* LoadErrorFormat = "File load error in file %s : %s";

// The message of a result code as the reader words it.
void format_message(int code, const char* element_name, const char version[2], char* out, int size);

// A number as the writer puts it: " %g" (a blank, six significant digits); infinities
// as the largest float of their sign, NaN as 0, since the reader takes neither.
void append_number(std::string& out, double value);
// The keyword after "use:" for a Weighting code: pairwise, direct, valfn or undef.
const char* weighting_keyword(int weighting);
// The whole file as the writer lays it out, "\n" line ends (a text stream writes CR LF).
std::string format_model(const model::Model& m);
// Write to an open stream; false when the stream failed.
bool write_model(dosfs::File* f, const model::Model& m);

// Whole files by DOS name (the caller has added ".MOD"). save_model_file replaces the old
// file only once the new one is complete; false leaves the old file as it was.
// load_model_file: -1 when the file cannot be opened (the model untouched), otherwise
// read_model's result on a model the caller has cleared.
int load_model_file(const char* dos_name, model::Model& m);
bool save_model_file(const char* dos_name, const model::Model& m);

}  // namespace model_file
