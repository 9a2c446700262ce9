// A service of the platform that an installed factory makes when it is first needed (the display,
// the dialog services), so that a program run that never needs it never starts its backend.
#pragma once

#include <memory>
#include <utility>

template <class Service>
class MadeOnFirstNeed {
public:
    using Factory = std::unique_ptr<Service> (*)();

    // A new factory is asked again even when the one before made nothing.
    void SetFactory(Factory factory) {
        factory_ = factory;
        factoryTried_ = false;
    }
    // The service, made now by the factory when it is not yet and the factory was not asked
    // before (one that made nothing is not asked again); whenMade(service) runs after making.
    template <class WhenMade>
    Service* Get(WhenMade&& whenMade) {
        if (!service_ && factory_ && !factoryTried_) {
            factoryTried_ = true;
            service_ = factory_();
            whenMade(service_.get());
        }
        return service_.get();
    }
    Service* Get() {
        return Get([](Service*) {});
    }
    // The service when it has been made already, else null; never makes one.
    Service* Peek() const { return service_.get(); }
    void Set(std::unique_ptr<Service> service) { service_ = std::move(service); }

private:
    Factory factory_ = nullptr;
    std::unique_ptr<Service> service_;
    bool factoryTried_ = false;
};
