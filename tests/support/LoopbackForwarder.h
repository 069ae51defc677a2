#pragma once

// A stand-in for the load balancer in front of several server processes: it listens on a free loopback
// port and carries each connection to the port it currently sends to. Switching it cuts the connections
// that are open, as a process that died would, and sends new ones to the other port (or refuses them,
// for port 0). Runs on a thread of its own, so that a test may wait on the main thread meanwhile.

#include <QString>

#include <boost/asio.hpp>

#include <array>
#include <future>
#include <list>
#include <memory>
#include <thread>

namespace kaplo::test {

class LoopbackForwarder {
public:
    explicit LoopbackForwarder(unsigned short target)
        : target_(target)
    {
        boost::asio::co_spawn(io_, accept(), boost::asio::detached);
        thread_ = std::thread([this] { io_.run(); });
    }
    ~LoopbackForwarder()
    {
        io_.stop();
        thread_.join();
    }
    LoopbackForwarder(const LoopbackForwarder&) = delete;
    LoopbackForwarder& operator=(const LoopbackForwarder&) = delete;

    [[nodiscard]] QString url() const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(acceptor_.local_endpoint().port());
    }

    // Returns once the connections open so far are cut.
    void switchTo(unsigned short target)
    {
        std::promise<void> done;
        boost::asio::post(io_, [&] {
            target_ = target;
            for (const auto& pair : pairs_) {
                boost::system::error_code ignored;
                pair->client.close(ignored);
                pair->server.close(ignored);
            }
            done.set_value();
        });
        done.get_future().wait();
    }

private:
    using tcp = boost::asio::ip::tcp;
    static constexpr auto noThrow = boost::asio::as_tuple(boost::asio::use_awaitable);
    struct Pair {
        explicit Pair(tcp::socket client)
            : client(std::move(client))
            , server(this->client.get_executor())
        {
        }
        tcp::socket client;
        tcp::socket server;
    };

    boost::asio::awaitable<void> accept()
    {
        while (true) {
            auto [error, client] = co_await acceptor_.async_accept(noThrow);
            if (error)
                co_return;
            auto pair = std::make_shared<Pair>(std::move(client));
            if (target_ == 0)
                continue;  // the pair goes, and the client's connection with it
            auto [refused] = co_await pair->server.async_connect(
                { boost::asio::ip::make_address("127.0.0.1"), target_ }, noThrow);
            if (refused)
                continue;
            pairs_.push_back(pair);
            boost::asio::co_spawn(io_, pump(pair, pair->client, pair->server), boost::asio::detached);
            boost::asio::co_spawn(io_, pump(pair, pair->server, pair->client), boost::asio::detached);
        }
    }

    boost::asio::awaitable<void> pump(std::shared_ptr<Pair> pair, tcp::socket& from, tcp::socket& to)
    {
        std::array<char, 16 * 1024> buffer {};
        while (true) {
            auto [readError, read] = co_await from.async_read_some(boost::asio::buffer(buffer), noThrow);
            if (readError)
                break;
            auto [writeError, written]
                = co_await boost::asio::async_write(to, boost::asio::buffer(buffer.data(), read), noThrow);
            if (writeError)
                break;
        }
        boost::system::error_code ignored;
        pair->client.close(ignored);
        pair->server.close(ignored);
        pairs_.remove(pair);
    }

    boost::asio::io_context io_;
    tcp::acceptor acceptor_ { io_, { boost::asio::ip::make_address("127.0.0.1"), 0 } };
    unsigned short target_;
    std::list<std::shared_ptr<Pair>> pairs_;
    std::thread thread_;
};

}  // namespace kaplo::test
