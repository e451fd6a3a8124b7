#pragma once
// An event of a dataset with any number of handlers, run in the order they
// were added. Adding a handler never replaces another: the data module's
// balance recompute stays when a screen adds its own after-post handler.
//
//   DatasetEvent::Token token = receivables.afterPost.add([](Dataset& d) { ... });
//   // the handler runs until `token` is destroyed or removed
//
// A token outliving the event (a screen closed after the data module) is
// harmless.

#include <functional>
#include <memory>
#include <vector>

class Dataset;

class DatasetEvent {
public:
    using Handler = std::function<void(Dataset&)>;

    class [[nodiscard]] Token {
    public:
        Token() = default;
        Token(Token&& other) noexcept = default;
        Token& operator=(Token&& other) noexcept {
            if (this != &other) {
                remove();
                handlers_ = std::move(other.handlers_);
                handler_ = std::move(other.handler_);
            }
            return *this;
        }
        ~Token() { remove(); }
        // Takes the handler off the event; nothing when already off.
        void remove() {
            if (auto handlers = handlers_.lock()) std::erase(*handlers, handler_);
            handlers_.reset();
            handler_.reset();
        }

    private:
        friend class DatasetEvent;
        std::weak_ptr<std::vector<std::shared_ptr<Handler>>> handlers_;
        std::shared_ptr<Handler> handler_;
    };

    DatasetEvent() = default;
    DatasetEvent(const DatasetEvent&) = delete;
    DatasetEvent& operator=(const DatasetEvent&) = delete;

    Token add(Handler handler) {
        Token token;
        token.handler_ = std::make_shared<Handler>(std::move(handler));
        token.handlers_ = handlers_;
        handlers_->push_back(token.handler_);
        return token;
    }
    void remove(Token& token) { token.remove(); }
    bool isEmpty() const { return handlers_->empty(); }

    // Runs every handler; one that throws stops the rest and the operation.
    // A handler may add or remove handlers: this call runs the ones it began with.
    void operator()(Dataset& dataset) const {
        const auto handlers = *handlers_;
        for (const auto& handler : handlers) (*handler)(dataset);
    }

private:
    std::shared_ptr<std::vector<std::shared_ptr<Handler>>> handlers_ =
        std::make_shared<std::vector<std::shared_ptr<Handler>>>();
};
