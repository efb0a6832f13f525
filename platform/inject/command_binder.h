// The command binder: a signal type mapped to command classes.
//
//     context->Commands().Bind<LevelLoadedSignal>().To<ShowHudCommand>().To<StartMusicCommand>();
//
// Every dispatch of the signal makes a fresh command of each class, in the order bound, in the context's scope;
// injects it; and calls its Execute with the signal's arguments (or with none, when Execute takes none).
#pragma once

#include <map>
#include <memory>
#include <tuple>
#include <typeindex>
#include <vector>

#include "platform/core/callback.h"
#include "platform/inject/injection_binder.h"

namespace plat {

// The base of commands. A command is made for one dispatch; it lives on only while something refers to it.
class Command : public Object {};

namespace detail {

template <class... Args>
std::tuple<Args...> SignalArgsOf(const Signal<Args...>*);

template <class S>
using SignalArgs = decltype(SignalArgsOf(static_cast<const S*>(nullptr)));

template <class C, class... Args>
constexpr bool ExecuteTakesArguments(std::tuple<Args...>*) {
    return requires(C& command, const Args&... args) { command.Execute(args...); };
}

struct CommandList {
    // Each runner makes, injects and executes one command, given the dispatch's arguments as a tuple.
    std::vector<std::function<void(const void* arguments)>> runners;
};

}  // namespace detail

class CommandBinder;

// The commands of one signal type; To appends a command class.
template <class S>
class CommandBinding {
  public:
    CommandBinding(CommandBinder* binder, std::shared_ptr<detail::CommandList> list)
        : binder_(binder), list_(std::move(list)) {}

    template <class C>
    CommandBinding& To();

  private:
    CommandBinder* binder_;
    std::shared_ptr<detail::CommandList> list_;
};

class CommandBinder : public Object {
  public:
    explicit CommandBinder(Ref<InjectionBinder> injection) : injection_(std::move(injection)) {}

    // The binding of signal type S, to which To adds commands. The signal instance is taken from the injection
    // binder, and bound there as a singleton when it is not bound yet.
    template <class S>
    CommandBinding<S> Bind();
    // Drops the commands of S; the signal itself stays bound.
    template <class S>
    void Unbind() {
        commands_.erase(typeid(S));
    }
    // Replaces the commands of S.
    template <class S>
    CommandBinding<S> Rebind() {
        Unbind<S>();
        return Bind<S>();
    }
    template <class S>
    bool HasBinding() const {
        return commands_.contains(typeid(S));
    }

    InjectionBinder& Injection() const { return *injection_; }
    void Clear() {
        commands_.clear();
        injection_.Reset();
    }

  private:
    template <class S>
    friend class CommandBinding;

    template <class S, class... Args>
    void Hook(const Ref<S>& signal, std::tuple<Args...>*);
    void Run(std::type_index signal, const void* arguments);

    Ref<InjectionBinder> injection_;
    std::map<std::type_index, std::shared_ptr<detail::CommandList>> commands_;
};

template <class S>
CommandBinding<S> CommandBinder::Bind() {
    auto& list = commands_[typeid(S)];
    if (!list) {
        list = std::make_shared<detail::CommandList>();
        Ref<S> signal = injection_->TryGetInstance<S>();
        if (!signal) {
            injection_->Bind<S>().ToSingleton();
            signal = injection_->GetInstance<S>();
        }
        Hook(signal, static_cast<detail::SignalArgs<S>*>(nullptr));
    }
    return CommandBinding<S>(this, list);
}

template <class S, class... Args>
void CommandBinder::Hook(const Ref<S>& signal, std::tuple<Args...>*) {
    // One listener per signal type: it runs whatever commands the type has at the time of the dispatch.
    signal->AddListener(this, [this](Args... args) {
        std::tuple<Args...> arguments(args...);
        Run(typeid(S), &arguments);
    });
}

template <class S>
template <class C>
CommandBinding<S>& CommandBinding<S>::To() {
    static_assert(std::is_base_of_v<Object, C>, "a command is an Object");
    using Arguments = detail::SignalArgs<S>;
    CommandBinder* binder = binder_;
    list_->runners.push_back([binder](const void* raw) {
        const auto& arguments = *static_cast<const Arguments*>(raw);
        Ref<C> command;
        {
            Scope::Use use(binder->OwnerScope());
            command = New<C>();
        }
        binder->Injection().Inject(command);
        std::apply(
            [&](const auto&... args) {
                if constexpr (detail::ExecuteTakesArguments<C>(static_cast<Arguments*>(nullptr))) {
                    command->Execute(args...);
                } else {
                    command->Execute();
                }
            },
            arguments);
    });
    return *this;
}

inline void CommandBinder::Run(std::type_index signal, const void* arguments) {
    auto found = commands_.find(signal);
    if (found == commands_.end() || !injection_.IsReadable()) return;
    Ref<CommandBinder> keep(this);
    auto list = found->second;  // commands may rebind the signal while they run
    auto runners = list->runners;
    for (auto& runner : runners) runner(arguments);
}

}  // namespace plat
