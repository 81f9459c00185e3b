// The exception classes, and the one place where a status vector becomes an exception.
#include "ibpp/impl.h"

#include <string>

namespace IBPP {

namespace {

std::string FullText(const std::string& context, const std::string& message,
                     const std::string& details)
{
    std::string text = "Context: " + context + "\nMessage: " + message;
    // Details are empty for exceptions built from a context and message alone, so their text ends
    // at the message without a trailing newline.
    if (!details.empty())
        text += "\n" + details;
    return text;
}

}  // namespace

Exception::Exception(std::string context, std::string message)
    : Exception(std::move(context), std::move(message), std::string())
{
}

// FullText must read the member context_, since the parameter has already been moved from. This
// relies on context_ being declared before text_ in the class.
Exception::Exception(std::string context, std::string message, std::string details)
    : context_(std::move(context)), text_(FullText(context_, message, details))
{
}

SQLException::SQLException(std::string context, std::string message, int sqlCode,
                           int engineCode, std::string engineText)
    : Exception(std::move(context), std::move(message),
                "SQL Code: " + std::to_string(sqlCode) + "\nEngine Code: " +
                    std::to_string(engineCode) + "\nEngine Message:\n" + engineText),
      sqlCode_(sqlCode),
      engineCode_(engineCode)
{
}

void ThrowIfFailed(const ISC_STATUS* status, const char* context, const char* message)
{
    // A success vector has 0 as its second element, and one that opens with a warning has a
    // different first element; neither throws.
    if (status[0] != isc_arg_gds || status[1] == 0)
        return;

    const ClientLibrary& client = Client();
    const int engineCode = static_cast<int>(status[1]);
    const int sqlCode = static_cast<int>(client.isc_sqlcode(status));

    std::string engineText;
    const ISC_STATUS* cursor = status;
    char line[1024];
    // Each call formats one message and advances the cursor, returning 0 when the vector is
    // exhausted.
    while (client.fb_interpret(line, sizeof line, &cursor) > 0) {
        if (!engineText.empty())
            engineText += "\n";
        engineText += line;
    }
    throw SQLException(context, message, sqlCode, engineCode, engineText);
}

}  // namespace IBPP
