#include "database/identifier.h"

namespace qvdb {

namespace {

// Deliberately ASCII only: the toolkit's own letter test would accept letters of other
// scripts, which the server does not take as part of an unquoted identifier.
bool IsAsciiLetter(wxUniChar c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsIdentifierPart(wxUniChar c)
{
    return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

}  // namespace

bool IsPlainIdentifier(const wxString& name)
{
    if (name.empty() || !IsAsciiLetter(name[0]))
        return false;
    for (wxString::const_iterator it = name.begin() + 1; it != name.end(); ++it)
        if (!IsIdentifierPart(*it))
            return false;
    return true;
}

}  // namespace qvdb
