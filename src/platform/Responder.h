#pragma once

#include <functional>

#include "platform/AmfValue.h"

// What to do with the answer to one remote call: `result` gets the value of a "_result",
// `status` the information object of an "_error".
class Responder {
public:
    using Handler = std::function<void(const AmfValue&)>;

    explicit Responder(Handler result = {}, Handler status = {});

    void onResult(const AmfValue& value) const;
    void onStatus(const AmfValue& info) const;

private:
    Handler m_result;
    Handler m_status;
};

// The object a connection or stream calls when its peer calls a method: only the names in
// `methods` reach `invoke`; every other name is ignored.
struct RemoteCallee {
    QStringList methods;
    std::function<void(const QString& name, const AmfList& args)> invoke;
};
