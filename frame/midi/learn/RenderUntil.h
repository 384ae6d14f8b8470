#pragma once

#include <memory>
#include <type_traits>

namespace Kelo::Midi::Learn
{
/** A non-owning reference to the caller's "render the arpeggiator up to sample p". Unlike
    std::function it never allocates; the callable must outlive the call it is passed to. */
class RenderUntil
{
public:
    template <typename F,
              typename = std::enable_if_t<! std::is_same_v<std::decay_t<F>, RenderUntil>
                                          && std::is_invocable_v<F&, int>>>
    RenderUntil (F&& f) noexcept // NOLINT: implicit on purpose, callers pass lambdas
        : object (const_cast<void*> (static_cast<const void*> (std::addressof (f)))),
          call (&invoke<std::remove_reference_t<F>>)
    {
    }

    void operator() (int sample) const { call (object, sample); }

private:
    template <typename F>
    static void invoke (void* o, int sample)
    {
        (*static_cast<F*> (o)) (sample);
    }

    void* object;
    void (*call) (void*, int);
};

} // namespace Kelo::Midi::Learn
