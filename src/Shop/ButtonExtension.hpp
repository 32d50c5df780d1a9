#pragma once

#include "Platform/Component.hpp"
#include "Platform/UI/Button.hpp"

#include <type_traits>
#include <utility>

// Binds click listeners that carry fixed arguments to UI buttons (a row's position, a
// gift's id and price). The arguments are copied when bound, so a loop variable binds
// the value it had then. Listeners are only added: binding twice calls twice.
//
// Two forms each: a plain callable, or a method on a component. The component form is
// skipped once the component is gone, and follows the copy when a template is copied
// together with its controller; prefer it for handlers on screen components.
class ButtonExtension {
public:
    template <class T, class F>
        requires std::is_invocable_v<F&, const T&>
    static void GetBtnIndex(Vellum::Platform::Button& button, T param, F onClik) {
        button.onClick.AddListener([param = std::move(param), onClik = std::move(onClik)]() mutable { onClik(param); });
    }

    template <class C, class P, class T>
        requires std::is_base_of_v<Vellum::Platform::Component, C> && std::is_convertible_v<T, P>
    static void GetBtnIndex(Vellum::Platform::Button& button, T param, C& target, void (C::*onClik)(P)) {
        button.onClick.AddListener(target, [param = std::move(param), onClik](C& c) { (c.*onClik)(param); });
    }

    template <class T1, class T2, class F>
        requires std::is_invocable_v<F&, const T1&, const T2&>
    static void ShopBtnInfo(Vellum::Platform::Button& button, T1 t1, T2 t2, F onClik) {
        button.onClick.AddListener(
            [t1 = std::move(t1), t2 = std::move(t2), onClik = std::move(onClik)]() mutable { onClik(t1, t2); });
    }

    template <class C, class P1, class P2, class T1, class T2>
        requires std::is_base_of_v<Vellum::Platform::Component, C> && std::is_convertible_v<T1, P1> &&
                 std::is_convertible_v<T2, P2>
    static void ShopBtnInfo(Vellum::Platform::Button& button, T1 t1, T2 t2, C& target, void (C::*onClik)(P1, P2)) {
        button.onClick.AddListener(target, [t1 = std::move(t1), t2 = std::move(t2), onClik](C& c) {
            (c.*onClik)(t1, t2);
        });
    }
};
