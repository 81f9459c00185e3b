// A connection to a server's services manager: the server's version and its user
// accounts.
#include "ibpp/impl.h"

#include <chrono>
#include <thread>
#include <utility>

namespace IBPP {

namespace {

// Talks to the services manager through one attachment handle, which is 0 while unconnected and
// which Connect must fill before a query or an action. Account work is built as a tagged request
// block and handed to Start, which submits it and retries while the manager is busy. Listing goes
// on through ReadUsers, which gathers the reply in pieces and passes the joined bytes to
// ParseUsers; adding, modifying and removing stop once the action has been started. Outside the
// destructor, failures reported in the client library's status or found in a reply's layout leave
// as exceptions.
const int kReplySize = 32768;

// Reads the accounts of a display action's reply, one record per user name.
std::vector<User> ParseUsers(const std::string& data, const char* context)
{
    // Each item is a tag byte followed by either a two-byte length and text or a four-byte number,
    // lowest byte first. The next unread byte is at `at`, and need() runs before each read past
    // the tag, so that a cut-off reply throws instead of being read beyond its end.
    std::vector<User> users;
    size_t at = 0;
    auto need = [&](size_t bytes) {
        if (at + bytes > data.size())
            throw LogicException(context, "The services manager sent an incomplete user list.");
    };
    while (at < data.size()) {
        const char tag = data[at++];
        if (tag == isc_info_end)
            break;
        switch (tag) {
        case isc_spb_sec_username:
        case isc_spb_sec_password:
        // A group name is read past like the other texts but stored nowhere.
        case isc_spb_sec_groupname:
        case isc_spb_sec_firstname:
        case isc_spb_sec_middlename:
        case isc_spb_sec_lastname: {
            need(2);
            // ReadInfoInt sign-extends a two-byte value, so the cast back to 16 bits is what keeps
            // a long length positive: bytes 00 80 come back as -32768 and become 32768.
            const size_t length = static_cast<uint16_t>(ReadInfoInt(data.data() + at, 2));
            at += 2;
            need(length);
            std::string text = data.substr(at, length);
            at += length;
            // A user name opens a new record, and the items after it fill that record until the
            // next name. An item that comes before the first name has no record to go to and is
            // refused.
            if (tag == isc_spb_sec_username) {
                users.emplace_back();
                users.back().username = std::move(text);
            } else if (users.empty()) {
                throw LogicException(context, "The services manager sent a malformed user list.");
            } else if (tag == isc_spb_sec_password) {
                users.back().password = std::move(text);
            } else if (tag == isc_spb_sec_firstname) {
                users.back().firstname = std::move(text);
            } else if (tag == isc_spb_sec_middlename) {
                users.back().middlename = std::move(text);
            } else if (tag == isc_spb_sec_lastname) {
                users.back().lastname = std::move(text);
            }
            break;
        }
        case isc_spb_sec_userid:
        case isc_spb_sec_groupid:
        case isc_spb_sec_admin: {
            need(4);
            const auto value = static_cast<unsigned>(ReadInfoInt(data.data() + at, 4));
            at += 4;
            if (users.empty())
                throw LogicException(context, "The services manager sent a malformed user list.");
            // The admin value has no field here; its four bytes are consumed above all the same,
            // so that the next tag is read from the right place.
            if (tag == isc_spb_sec_userid)
                users.back().userid = value;
            else if (tag == isc_spb_sec_groupid)
                users.back().groupid = value;
            break;
        }
        default:
            // An unknown tag does not tell how many bytes follow it, so the parser cannot skip it
            // and go on.
            throw LogicException(context, "The services manager sent an unknown user item " +
                                              std::to_string(static_cast<unsigned char>(tag)) +
                                              ".");
        }
    }
    return users;
}

}  // namespace

ServiceImpl::ServiceImpl(std::string serverName, std::string userName,
                         std::string userPassword)
    : serverName_(std::move(serverName)),
      userName_(std::move(userName)),
      userPassword_(std::move(userPassword))
{
}

ServiceImpl::~ServiceImpl()
{
    if (handle_ == 0)
        return;
    ISC_STATUS_ARRAY status;
    // The status is left unread because a destructor must not throw.
    Client().isc_service_detach(status, &handle_);
    handle_ = 0;
}

void ServiceImpl::Connect()
{
    const char* context = "Service::Connect";
    if (handle_ != 0)
        return;
    if (userName_.empty())
        throw LogicException(context, "Unspecified user name.");
    if (userPassword_.empty())
        throw LogicException(context, "Unspecified user password.");

    // Unmarked, the client re-encodes every string of the connection's blocks from the
    // process's locale, and account names that arrive as UTF-8 are refused or stored
    // double-encoded. Marked, it takes them all as UTF-8: the login, which comes in the
    // locale's encoding, is converted here as the client would have done.
    ParameterBlock spb(isc_spb_version);
    spb.AddTag(isc_spb_current_version);
    spb.AddString(isc_spb_utf8_filename, "", context);
    spb.AddString(isc_spb_user_name, LocaleToUtf8(userName_, context), context);
    spb.AddString(isc_spb_password, LocaleToUtf8(userPassword_, context), context);
    // An empty server name gives the plain local name; a server called alpha gives
    // "alpha:service_mgr".
    const std::string target = serverName_.empty() ? "service_mgr" : serverName_ + ":service_mgr";
    ISC_STATUS_ARRAY status;
    Client().isc_service_attach(status, 0, target.c_str(), &handle_,
                                static_cast<unsigned short>(spb.size()), spb.data());
    // Clearing the handle before the throw keeps the object in its unconnected state, so that a
    // later Connect tries again rather than returning early.
    if (status[0] == isc_arg_gds && status[1] != 0)
        handle_ = 0;
    ThrowIfFailed(status, context, "isc_service_attach failed");
}

void ServiceImpl::Disconnect()
{
    if (handle_ == 0)
        return;
    ISC_STATUS_ARRAY status;
    Client().isc_service_detach(status, &handle_);
    // A failed detach throws before the handle is cleared, unlike in the destructor, which clears
    // it whatever the status says.
    ThrowIfFailed(status, "Service::Disconnect", "isc_service_detach failed");
    handle_ = 0;
}

void ServiceImpl::RequireConnected(const char* context) const
{
    if (handle_ == 0)
        throw LogicException(context, "The services manager is not connected.");
}

void ServiceImpl::Start(const ParameterBlock& request, const char* context)
{
    // The services manager runs one action at a time per connection, and the previous one
    // may still be finishing after its result was read: such a "busy" refusal is waited
    // out rather than reported.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    ISC_STATUS_ARRAY status;
    for (;;) {
        Client().isc_service_start(status, &handle_, nullptr,
                                   static_cast<unsigned short>(request.size()), request.data());
        const bool busy = status[0] == isc_arg_gds && status[1] == isc_svc_in_use;
        // The clock is looked at after an attempt, so the request goes out at least once. When the
        // 30 seconds are over, a status that is still busy falls through to ThrowIfFailed like any
        // other error.
        if (!busy || std::chrono::steady_clock::now() > deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ThrowIfFailed(status, context, "isc_service_start failed");
}

void ServiceImpl::GetVersion(std::string& version)
{
    const char* context = "Service::GetVersion";
    RequireConnected(context);
    const char items[] = {isc_info_svc_server_version};
    std::vector<char> reply(kReplySize);
    ISC_STATUS_ARRAY status;
    Client().isc_service_query(status, &handle_, nullptr, 0, nullptr, sizeof items, items,
                               static_cast<unsigned short>(reply.size()), reply.data());
    ThrowIfFailed(status, context, "isc_service_query failed");
    if (reply[0] != isc_info_svc_server_version)
        throw LogicException(context, "The services manager did not send its version.");
    // The reply is the item byte, a two-byte length and then the text, so three bytes come before
    // it. With a buffer of 32768 bytes the longest text that passes the check is 32765.
    const size_t length = static_cast<uint16_t>(ReadInfoInt(reply.data() + 1, 2));
    if (length + 3 > reply.size())
        throw LogicException(context, "The services manager sent an incomplete version.");
    version.assign(reply.data() + 3, length);
}

// Starts a display action and joins its whole output before parsing, so that an item split between
// two pieces is whole again when ParseUsers reads it.
std::vector<User> ServiceImpl::ReadUsers(const ParameterBlock& request, const char* context)
{
    RequireConnected(context);
    Start(request, context);

    // The list comes in pieces as large as the reply buffer allows; an empty piece marks
    // its end.
    std::string data;
    const char items[] = {isc_info_svc_get_users};
    std::vector<char> reply(kReplySize);
    for (;;) {
        ISC_STATUS_ARRAY status;
        Client().isc_service_query(status, &handle_, nullptr, 0, nullptr, sizeof items, items,
                                   static_cast<unsigned short>(reply.size()), reply.data());
        ThrowIfFailed(status, context, "isc_service_query failed");
        if (reply[0] != isc_info_svc_get_users)
            throw LogicException(context, "The services manager did not send a user list.");
        const size_t length = static_cast<uint16_t>(ReadInfoInt(reply.data() + 1, 2));
        if (length + 3 > reply.size())
            throw LogicException(context, "The services manager sent an incomplete user list.");
        if (length == 0)
            break;
        data.append(reply.data() + 3, length);
    }
    return ParseUsers(data, context);
}

void ServiceImpl::GetUsers(std::vector<User>& users)
{
    ParameterBlock request(isc_action_svc_display_user);
    // ReadUsers throws before the assignment on a failure, so the caller's list then keeps its old
    // contents.
    users = ReadUsers(request, "Service::GetUsers");
}

void ServiceImpl::GetUser(User& user)
{
    const char* context = "Service::GetUser";
    if (user.username.empty())
        throw LogicException(context, "Unspecified user name.");
    ParameterBlock request(isc_action_svc_display_user);
    request.AddLongString(isc_spb_sec_username, user.username, context);
    std::vector<User> users = ReadUsers(request, context);
    if (users.empty())
        throw LogicException(context, "The server has no user named \"" + user.username + "\".");
    // The request named one account, so the first record is taken. It replaces the caller's whole
    // record, including fields the reply did not mention.
    user = users.front();
}

// Shared by adding and modifying. Only fields that hold something are sent: an empty text or a
// zero id is left out of the request. The call returns once the action has been accepted, without
// reading a result; a request made right after it may meet the busy answer that Start waits out.
void ServiceImpl::ChangeUser(char action, const User& user, const char* context)
{
    RequireConnected(context);
    if (user.username.empty())
        throw LogicException(context, "Unspecified user name.");
    ParameterBlock request(action);
    request.AddLongString(isc_spb_sec_username, user.username, context);
    if (!user.password.empty())
        request.AddLongString(isc_spb_sec_password, user.password, context);
    if (!user.firstname.empty())
        request.AddLongString(isc_spb_sec_firstname, user.firstname, context);
    if (!user.middlename.empty())
        request.AddLongString(isc_spb_sec_middlename, user.middlename, context);
    if (!user.lastname.empty())
        request.AddLongString(isc_spb_sec_lastname, user.lastname, context);
    if (user.userid != 0)
        request.AddInt32(isc_spb_sec_userid, user.userid);
    if (user.groupid != 0)
        request.AddInt32(isc_spb_sec_groupid, user.groupid);
    Start(request, context);
}

void ServiceImpl::AddUser(const User& user)
{
    const char* context = "Service::AddUser";
    // An empty name is let through here so that ChangeUser reports it, after its check of the
    // connection.
    if (!user.username.empty() && user.password.empty())
        throw LogicException(context, "A new user needs a password.");
    ChangeUser(isc_action_svc_add_user, user, context);
}

void ServiceImpl::ModifyUser(const User& user)
{
    ChangeUser(isc_action_svc_modify_user, user, "Service::ModifyUser");
}

void ServiceImpl::RemoveUser(const std::string& username)
{
    const char* context = "Service::RemoveUser";
    RequireConnected(context);
    if (username.empty())
        throw LogicException(context, "Unspecified user name.");
    ParameterBlock request(isc_action_svc_delete_user);
    request.AddLongString(isc_spb_sec_username, username, context);
    Start(request, context);
}

// ---------------------------------------------------------------------------------------
// factory

Ptr<IService> ServiceFactory(const std::string& serverName, const std::string& userName,
                             const std::string& userPassword)
{
    // The library is loaded before the object exists, since its methods call into it. The service
    // returned is not yet attached: Connect does that.
    LoadClientLibrary();
    return Ptr<IService>(std::make_shared<ServiceImpl>(serverName, userName, userPassword));
}

}  // namespace IBPP
