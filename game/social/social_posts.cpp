/*
 * Turns raw feed activities into chat and bulletin items, and builds the texts that the chat
 * parser reads back. Both item kinds are parsed once, in their constructors, and keep the activity
 * beside the values read from it. Chat texts are split at ':', so a builder and its parser must
 * agree on the order of the parts and on which part may itself hold a ':'. For a bulletin the text
 * is read before the button, because the button's title is localised only when the text had a
 * language marker.
 */
#include "game/social/social_posts.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <regex>

#include "game/localization/lang_base.h"
#include "platform/core/codec.h"

namespace Harrowdel {

PLAT_ENUM(ChatItemType, Message, JoinRequest, RequestResponse, HideRequest, NewDice, Evolve, ShieldUpdate, Join, Leave,
          Kick, TitanReport);
PLAT_ENUM(PostButtonType, None, Claim, Open_url);

namespace {

// Indexed by the value of ChatItemType, so the order here must match the enum; a new type needs
// its name at the same position.
constexpr std::array<std::string_view, 11> kChatItemTypeNames = {
    "Message",      "JoinRequest", "RequestResponse", "HideRequest", "NewDice",    "Evolve",
    "ShieldUpdate", "Join",        "Leave",           "Kick",        "TitanReport"};

// Whole decimal integers only, with an optional sign: what the game writes.
bool ParseInt(std::string_view text, int& value) {
    // On false, value may still have been overwritten: "12x" stores 12 before the trailing
    // character is found.
    if (text.empty()) return false;
    const char* first = text.data();
    // from_chars takes a leading '-' but not a '+', so the plus is skipped by hand.
    if (*first == '+') ++first;
    auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Gives one part more than there are separators, empty ones included: "a::b" gives "a", "" and
// "b", and an empty text gives one empty part. The parts are views into the text and must not
// outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::string WithoutSeparators(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ChatPostItem::separator) out += c;
    return out;
}

// Ignores case, unlike ChatItemTypeFromName, and gives nothing for a name that RewardType has not
// registered.
std::optional<RewardType> RewardTypeFromName(std::string_view name) {
    if (auto* names = plat::EnumNames(typeid(RewardType)))
        for (auto& [candidate, number] : *names)
            if (EqualsIgnoreCase(candidate, name)) return static_cast<RewardType>(number);
    return std::nullopt;
}

}  // namespace

std::string_view ChatItemTypeName(ChatItemType type) {
    // The cast turns a negative value into a huge one, so the single bound check below covers both
    // ends; an unknown type gives an empty name.
    auto index = static_cast<std::size_t>(type);
    return index < kChatItemTypeNames.size() ? kChatItemTypeNames[index] : std::string_view();
}

std::optional<ChatItemType> ChatItemTypeFromName(std::string_view name) {
    for (std::size_t i = 0; i < kChatItemTypeNames.size(); ++i)
        if (kChatItemTypeNames[i] == name) return static_cast<ChatItemType>(i);
    return std::nullopt;
}

// --- PostItem ---

PostItem::PostItem(SocialActivity activity) : activity_(std::move(activity)), text_(activity_.text) {}

kestrel::util::DateTime PostItem::CreatedAt() const {
    return {kestrel::util::kUnixEpochTicks + activity_.createdAt * kestrel::util::kTicksPerSecond,
            kestrel::util::DateTimeKind::Utc};
}

bool PostItem::IsUnread(kestrel::util::DateTime lastReadPost) const {
    // Strictly later: a post made at the very moment of the last read counts as read.
    return CreatedAt() > lastReadPost;
}

// --- ChatPostItem ---

ChatPostItem::ChatPostItem(SocialActivity activity, plat::Ref<ISocialProfile> sender, bool ownMessage)
    : PostItem(std::move(activity)), ownMessage_(ownMessage), sender_(std::move(sender)) {
    const std::string& text = activity_.text;
    std::size_t first = text.find(separator);
    std::optional<ChatItemType> type;
    // The prefix counts only if it is exactly a type name. "hello: there" has the unknown prefix
    // "hello", so it becomes a Message and keeps its whole text, while "Message:hi" keeps just
    // "hi".
    if (first != std::string::npos) type = ChatItemTypeFromName(std::string_view(text).substr(0, first));
    if (!type) {
        type_ = ChatItemType::Message;
        text_ = text;
        return;
    }
    type_ = *type;
    if (type_ == ChatItemType::Kick) {
        // The id is cut at the last ':' and the name lies between the two. For "Kick:Bob:42",
        // first is 4 and last is 8, so the id is "42" and the text is the 3 characters "Bob". With
        // a single ':' first equals last and the name is empty; Create drops such an item.
        std::size_t last = text.rfind(separator);
        targetProfileId_ = text.substr(last + 1);
        text_ = last > first ? text.substr(first + 1, last - first - 1) : std::string();
        return;
    }
    text_ = text.substr(first + 1);
}

plat::Ref<ChatPostItem> ChatPostItem::Create(SocialActivity activity, plat::Ref<ISocialProfile> sender,
                                             bool ownMessage) {
    // The item is built before the check, since its type is known only once the constructor has
    // parsed the text.
    auto item = plat::New<ChatPostItem>(std::move(activity), std::move(sender), ownMessage);
    const std::string& text = item->activity_.text;
    bool needsInnerSeparator = item->type_ == ChatItemType::Kick || item->type_ == ChatItemType::RequestResponse;
    // Equal positions mean that the ':' after the type name is the only one. Both types need a
    // second: a kick between name and id, a response between guild id and password.
    if (needsInnerSeparator && text.find(separator) == text.rfind(separator)) return {};
    return item;
}

bool ChatPostItem::IsUnread(kestrel::util::DateTime lastReadPost) const {
    // Join and hide requests never count as unread, however new they are.
    return PostItem::IsUnread(lastReadPost) && type_ != ChatItemType::JoinRequest && type_ != ChatItemType::HideRequest;
}

std::string ChatPostItem::MessageString(std::string_view message) {
    // The prefix also shields what a player types: "Kick:a:b" is sent as "Message:Kick:a:b" and is
    // read back as a message, because only the first ':' ends the type name.
    return ActivityString(ChatItemType::Message) + std::string(message);
}

std::string ChatPostItem::JoinRequestString(std::string_view playerId) {
    return ActivityString(ChatItemType::JoinRequest) + std::string(playerId);
}

std::string ChatPostItem::HideRequestString(std::string_view playerId) {
    return ActivityString(ChatItemType::HideRequest) + std::string(playerId);
}

std::string ChatPostItem::RequestResponseString(std::string_view guildId, std::string_view password) {
    // The parser cuts at the first ':' of the payload, so the password may contain one but the
    // guild id must not.
    return ActivityString(ChatItemType::RequestResponse) + std::string(guildId) + separator + std::string(password);
}

std::string ChatPostItem::ActivityString(ChatItemType type) {
    return std::string(ChatItemTypeName(type)) + separator;
}

std::string ChatPostItem::KickString(std::string_view playerName, std::string_view playerId) {
    // The id goes in unchanged and must hold no ':', or the constructor would take only its last
    // piece.
    return ActivityString(ChatItemType::Kick) + WithoutSeparators(playerName) + separator + std::string(playerId);
}

std::string ChatPostItem::TitanReportString(std::string_view titanName, int stars, int totalHitPoints,
                                            int remainingHitPoints, const std::vector<TitanContributor>& contributors) {
    // Four leading parts, then three for each contributor, for example
    // "TitanReport:Hydra:3:1000:250:Ann:a1:750". Only display names are stripped of ':'; the
    // titan's name and the social ids must come without it, or the later parts shift.
    std::string text = ActivityString(ChatItemType::TitanReport) + std::string(titanName) + separator +
                       std::to_string(stars) + separator + std::to_string(totalHitPoints) + separator +
                       std::to_string(remainingHitPoints);
    for (const TitanContributor& contributor : contributors)
        text += separator + WithoutSeparators(contributor.displayName) + separator + contributor.socialId + separator +
                std::to_string(contributor.damage);
    return text;
}

bool ChatPostItem::ParseAcceptRequestString(std::string_view message, std::string& guildId, std::string& password) {
    std::size_t at = message.find(separator);
    if (at == std::string_view::npos) return false;
    guildId = std::string(message.substr(0, at));
    password = std::string(message.substr(at + 1));
    return true;
}

bool ChatPostItem::TryParseTitanReport(std::string_view text, std::optional<TitanReportData>& data) {
    // Cleared first and filled only at the end, so a false result leaves data empty and never half
    // read.
    data.reset();
    std::vector<std::string_view> parts = Split(text, separator);
    if (parts.size() < 4) return false;
    TitanReportData record;
    record.titanName = std::string(parts[0]);
    if (!ParseInt(parts[1], record.titanTier) || !ParseInt(parts[2], record.totalHp) ||
        !ParseInt(parts[3], record.remainingHp))
        return false;
    std::vector<TitanContributor> contributors;
    // Contributors start at part 4 in groups of three. A single part left over, as after a
    // trailing ':', ends the loop and is ignored; two left over make the report unreadable.
    for (std::size_t i = 4; i + 1 < parts.size(); i += 3) {
        if (i + 2 >= parts.size()) return false;
        TitanContributor contributor{std::string(parts[i]), std::string(parts[i + 1]), 0};
        if (!ParseInt(parts[i + 2], contributor.damage)) return false;
        contributors.push_back(std::move(contributor));
    }
    record.contributors = std::move(contributors);
    data = std::move(record);
    return true;
}

// --- BulletinPostItem ---

BulletinPostItem::BulletinPostItem(SocialActivity activity, kestrel::ILangBase& lang, bool claimed)
    : PostItem(std::move(activity)) {
    // Without a like entry the count stays 0; with several the last one wins.
    for (auto& [reaction, count] : activity_.reactionCounts)
        if (reaction == kLikeReaction) likesCount_ = count;
    likedByMe_ = std::find(activity_.myReactions.begin(), activity_.myReactions.end(), kLikeReaction) !=
                 activity_.myReactions.end();
    // PostItem copied the raw text, markers included. ReadText fills text_ again only if it finds
    // a block.
    text_.clear();
    bool hadLanguage = ReadText(lang.Language());
    if (activity_.button) {
        ReadButton(lang, hadLanguage);
        // The claimed flag is taken over only for a post with a button; otherwise it stays false.
        claimed_ = claimed;
    }
}

// Picks the block in the wanted language, or else the first block. With blocks <en> "Hi" and <de>
// "Hallo", the language "de" first stores "Hi" as a fallback and then replaces it with "Hallo",
// while "fr" keeps "Hi".
bool BulletinPostItem::ReadText(const std::string& language) {
    std::string text = activity_.text;
    // Markers may be written with braces or angle brackets. The change covers the whole text, so
    // braces in titles and bodies turn into angle brackets as well.
    std::replace(text.begin(), text.end(), '{', '<');
    std::replace(text.begin(), text.end(), '}', '>');
    std::vector<std::string> lines;
    for (std::string_view line : Split(text, '\n')) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
    }
    std::size_t current = 0;
    while (current < lines.size() && lines[current].empty()) ++current;
    if (current >= lines.size()) return false;

    static const std::regex layoutPattern("^<layout=(.*)>$");
    // Any line made up of 2 to 4 word characters in brackets starts a new block, even one in the
    // middle of a body.
    static const std::regex markerPattern("^<(\\w{2,4})>$");
    std::smatch match;
    if (std::regex_match(lines[current], match, layoutPattern)) {
        layout_ = match[1].str();
        ++current;
        while (current + 1 < lines.size() && lines[current].empty()) ++current;
    }

    bool hadLanguage = false;
    bool haveTitle = false;
    std::optional<std::string> blockLanguage;
    // A block needs a line after its first one, which also keeps the step past a marker to its
    // title within the list. A post of one line leaves both title and text empty.
    while (current + 1 < lines.size()) {
        std::string title = lines[current];
        // Only the first block can lack a marker, because each body runs up to the next one.
        if (std::regex_match(lines[current], match, markerPattern)) {
            hadLanguage = true;
            blockLanguage = match[1].str();
            title = lines[++current];
        }
        std::string body;
        bool first = true;
        ++current;
        while (current < lines.size() && !std::regex_match(lines[current], markerPattern)) {
            if (!first) body += "\n";
            body += lines[current];
            first = false;
            ++current;
        }
        bool chosen = blockLanguage && *blockLanguage == language;
        if (chosen || !haveTitle) {
            title_ = title;
            text_ = body;
            haveTitle = true;
        }
        // Later blocks can't replace an exact match, so they are not read.
        if (chosen) break;
    }
    return hadLanguage;
}

// Needs activity_.button to be set, which the constructor checks. An action type other than the
// two known ones leaves the button as None, with its text still filled in.
void BulletinPostItem::ReadButton(kestrel::ILangBase& lang, bool hadLanguage) {
    const ActivityButton& button = *activity_.button;
    buttonType_ = PostButtonType::None;
    if (EqualsIgnoreCase(button.actionType, "Claim"))
        buttonType_ = PostButtonType::Claim;
    else if (EqualsIgnoreCase(button.actionType, "Open_url"))
        buttonType_ = PostButtonType::Open_url;

    if (buttonType_ == PostButtonType::Open_url) {
        for (auto& [key, value] : button.data)
            if (key == "$url") {
                buttonUrl_ = value;
                break;
            }
    } else if (buttonType_ == PostButtonType::Claim) {
        // Takes the first entry that has both a known reward and a whole-number amount and skips
        // the others. If none fits, the button stays a Claim with the default reward type and an
        // amount of 0.
        for (auto& [key, value] : button.data) {
            std::optional<RewardType> type = RewardTypeFromName(key);
            std::string dice;
            if (!type) {
                // A shard reward names its die in the key: "shard_fire" with the value "10" gives
                // 10 of RewardType::Shard for the die "fire". A key with a second '_' splits into
                // three parts and is skipped.
                std::vector<std::string_view> parts = Split(key, '_');
                if (parts.size() == 2 && EqualsIgnoreCase(parts[0], "shard")) {
                    type = RewardType::Shard;
                    dice = std::string(parts[1]);
                }
            }
            int amount = 0;
            if (!type || !ParseInt(value, amount)) continue;
            rewardType_ = *type;
            rewardAmount_ = amount;
            rewardDice_ = dice;
            break;
        }
    }
    // The title serves as a localisation key only if the post had a language marker and the key
    // exists; otherwise it is shown as written.
    buttonText_ = hadLanguage && lang.HasKey(button.title) ? lang.Get(button.title) : button.title;
}

void BulletinPostItem::SetLikeStatus(int likesCount, bool isLikedByMe) {
    // Only the parsed values change; Activity() still returns the reactions as they came.
    likesCount_ = likesCount;
    likedByMe_ = isLikedByMe;
}

bool BulletinPostItem::IsUnread(kestrel::util::DateTime lastReadPost) const {
    // An unclaimed reward keeps the post unread whatever the last read time is, until MarkClaimed
    // is called.
    return PostItem::IsUnread(lastReadPost) || (buttonType_ == PostButtonType::Claim && !claimed_);
}

}  // namespace Harrowdel
