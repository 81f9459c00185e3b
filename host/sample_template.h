// The sample report template: a zipped protocol page (host/sample_template/) with its
// logo, for the tests and the main job. The archive also holds a file without a dot in its
// name and one inside a folder, which a report run leaves out of its work folder.
#ifndef QV_HOST_SAMPLE_TEMPLATE_H
#define QV_HOST_SAMPLE_TEMPLATE_H

#include <string>

namespace qvsample {

// The top-level entries of the archive: the page and the picture it shows.
extern const char* const kSampleTemplateFiles[2];   // "template.html", "logo.png"

// Writes the archive to path (replacing a file of that name); throws std::runtime_error
// when a source file cannot be read or the archive cannot be written.
void WriteSampleTemplate(const std::string& path);

}  // namespace qvsample

#endif
