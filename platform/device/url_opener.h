// Opens links in the user's browser or mail program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plat {

class UrlOpener {
  public:
    // `program` is found on PATH and gets the URL as its one argument.
    explicit UrlOpener(std::string program = "xdg-open");
    ~UrlOpener();
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    // Starts the program without a shell; true when it started. URLs without a scheme, or that begin like an
    // option, are refused.
    bool Open(std::string_view url);

  private:
    void Reap();
    std::string program_;
    std::vector<int> children_;
};

}  // namespace plat
