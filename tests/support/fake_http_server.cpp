/*
 * Runs an httplib server on its own thread, and lets a test script its answers and read back what
 * was asked. A request is recorded first, then answered by the handler or the queue, with optional
 * waits before the head and before the body. The mutex guards the handler, the queue, the recorded
 * requests and the stop flag, since httplib calls in from worker threads while the test uses the
 * public methods. The constructor returns once the server is running; the destructor wakes waiting
 * answers before it joins the thread.
 */
#include "tests/support/fake_http_server.h"

#include "tests/support/test_certificate.h"

#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace dovalek::test {

struct FakeHttpServer::Impl {
    Mode mode = Mode::Plain;
    // Lives as long as the server, so the certificate file that caFile names stays on disk for the
    // clients.
    QTemporaryDir certificateDir;
    QString caFile;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;

    mutable std::mutex mutex;
    std::condition_variable stopping;
    bool stopped = false;
    std::function<Response(const Request&)> handler;
    std::deque<Response> queue;
    std::vector<Request> requests;

    void handle(const httplib::Request& in, httplib::Response& out)
    {
        Request request;
        request.method = QByteArray::fromStdString(in.method);
        request.target = QByteArray::fromStdString(in.target);
        request.path = QByteArray::fromStdString(in.path);
        for (const auto& [name, value] : in.headers)
            request.headers.emplace_back(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
        request.body = QByteArray::fromStdString(in.body);

        Response response;
        std::function<Response(const Request&)> currentHandler;
        {
            std::lock_guard lock(mutex);
            // Recorded before the answer goes out, so a test that has its answer finds the request
            // in requests().
            requests.push_back(request);
            // Copied under the lock but called after it, so a handler can itself call requests()
            // or enqueue() without a deadlock, and a slow one does not hold up other requests.
            currentHandler = handler;
            if (!currentHandler) {
                if (queue.empty()) {
                    response.status = 404;
                    response.body = "no scripted answer";
                } else {
                    response = std::move(queue.front());
                    queue.pop_front();
                }
            }
        }
        if (currentHandler)
            response = currentHandler(request);
        if (response.delay.count() > 0) {
            // Waits, but lets the destructor end the wait at once.
            std::unique_lock lock(mutex);
            // wait_for gives the mutex up while it waits, so other requests go on. The predicate
            // ends the wait at once when stopped was set before it began.
            stopping.wait_for(lock, response.delay, [this] { return stopped; });
        }
        out.status = response.status;
        for (const auto& [name, value] : response.headers)
            out.headers.emplace(name.toStdString(), value.toStdString());
        if (response.bodyDelay.count() <= 0) {
            out.set_content(response.body.toStdString(), response.contentType.toStdString());
            return;
        }
        // The head goes out first; the body follows after the delay, in chunks.
        const std::string body = response.body.toStdString();
        const auto bodyDelay = response.bodyDelay;
        // httplib calls the provider after handle() has returned, so the lambda holds its own
        // copies of the body and the delay.
        out.set_chunked_content_provider(response.contentType.toStdString(),
                                         [this, body, bodyDelay](size_t, httplib::DataSink& sink) {
                                             {
                                                 std::unique_lock lock(mutex);
                                                 stopping.wait_for(lock, bodyDelay, [this] { return stopped; });
                                             }
                                             sink.write(body.data(), body.size());
                                             sink.done();
                                             return true;
                                         });
    }
};

QByteArray FakeHttpServer::Request::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

FakeHttpServer::FakeHttpServer(Mode mode)
    : impl_(std::make_unique<Impl>())
{
    impl_->mode = mode;
    if (mode == Mode::Tls) {
        const TestCertificate certificate(impl_->certificateDir.path());
        impl_->caFile = certificate.certificateFile();
        impl_->server = std::make_unique<httplib::SSLServer>(certificate.certificateFile().toLocal8Bit().constData(),
                                                             certificate.keyFile().toLocal8Bit().constData());
    } else {
        impl_->server = std::make_unique<httplib::Server>();
    }
    if (!impl_->server->is_valid())
        throw std::runtime_error("fake server: not valid");
    Impl* impl = impl_.get();
    auto handler = [impl](const httplib::Request& in, httplib::Response& out) { impl->handle(in, out); };
    impl_->server->Get(".*", handler);
    impl_->server->Post(".*", handler);
    impl_->server->Put(".*", handler);
    impl_->server->Patch(".*", handler);
    impl_->server->Delete(".*", handler);
    impl_->server->Options(".*", handler);
    impl_->port = impl_->server->bind_to_any_port("127.0.0.1");
    if (impl_->port <= 0)
        throw std::runtime_error("fake server: no free port");
    impl_->thread = std::thread([impl] { impl->server->listen_after_bind(); });
    // The destructor relies on this wait: stop() does nothing to a server that is not running yet,
    // and the join after it would then hang.
    while (!impl_->server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeHttpServer::~FakeHttpServer()
{
    {
        // Set under the mutex, so that a waiting answer cannot miss the change between its check
        // and its sleep. It comes before the join because listening ends only when the workers
        // have finished their answers.
        std::lock_guard lock(impl_->mutex);
        impl_->stopped = true;
    }
    impl_->stopping.notify_all();
    impl_->server->stop();
    if (impl_->thread.joinable())
        impl_->thread.join();
}

int FakeHttpServer::port() const
{
    return impl_->port;
}

QString FakeHttpServer::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(impl_->mode == Mode::Tls ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(impl_->port);
}

QString FakeHttpServer::caFile() const
{
    return impl_->caFile;
}

// An empty function brings the queue back into use. A request already being answered keeps the
// handler it copied.
void FakeHttpServer::setHandler(std::function<Response(const Request&)> handler)
{
    std::lock_guard lock(impl_->mutex);
    impl_->handler = std::move(handler);
}

void FakeHttpServer::enqueue(Response response)
{
    std::lock_guard lock(impl_->mutex);
    impl_->queue.push_back(std::move(response));
}

std::vector<FakeHttpServer::Request> FakeHttpServer::requests() const
{
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

void FakeHttpServer::clearRequests()
{
    std::lock_guard lock(impl_->mutex);
    impl_->requests.clear();
}

} // namespace dovalek::test
