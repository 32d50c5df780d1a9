/*
 * Checks that a click handler bound through ButtonExtension keeps the values it was given at
 * binding time and hands them to a component method or a callable. Receiver records what arrives,
 * in call order, so the tests can compare both the arguments and the sequence of clicks. The
 * second test covers a repeated binding and a target that is destroyed before the button is
 * clicked again.
 */
#include "Shop/ButtonExtension.hpp"

#include "Platform/UI/Button.hpp"
#include "Support/EngineFixture.hpp"

#include <string>
#include <utility>
#include <vector>

namespace Vellum::Testing {
namespace {

using Platform::Button;

class Receiver : public Platform::Component {
public:
    std::vector<int> rows;
    std::vector<std::pair<int, int>> purchases;
    void Row(int index) { rows.push_back(index); }
    void Buy(int id, int cost) { purchases.emplace_back(id, cost); }
};

using ButtonExtensionTest = EngineFixture;

TEST_F(ButtonExtensionTest, EachButtonCallsWithTheValuesItWasBoundWith) {
    auto& owner = engine->createObject("Owner");
    auto& receiver = owner.addComponent<Receiver>();
    std::vector<Button*> buttons;
    std::vector<std::string> plain;
    for (int i = 0; i < 3; ++i) {
        auto& b = engine->createObject("Row" + std::to_string(i)).addComponent<Button>();
        // Three bindings share one button, so one click must reach all of them. For i = 2 that
        // means row 2, the key "key2" and the purchase {102, 20}.
        ButtonExtension::GetBtnIndex(b, i, receiver, &Receiver::Row);
        ButtonExtension::GetBtnIndex(b, "key" + std::to_string(i), [&plain](const std::string& k) { plain.push_back(k); });
        ButtonExtension::ShopBtnInfo(b, 100 + i, 10 * i, receiver, &Receiver::Buy);
        buttons.push_back(&b);
    }
    // The clicks come after the loop and out of creation order, so a binding that shared the loop
    // variable or used the last value would show up here.
    buttons[2]->onClick.Invoke();
    buttons[0]->onClick.Invoke();
    EXPECT_EQ(receiver.rows, (std::vector<int>{2, 0}));
    EXPECT_EQ(plain, (std::vector<std::string>{"key2", "key0"}));
    EXPECT_EQ(receiver.purchases, (std::vector<std::pair<int, int>>{{102, 20}, {100, 0}}));
}

TEST_F(ButtonExtensionTest, BindingTwiceCallsTwiceAndAGoneTargetIsSkipped) {
    auto& owner = engine->createObject("Owner");
    auto& receiver = owner.addComponent<Receiver>();
    auto& b = engine->createObject("Row").addComponent<Button>();
    ButtonExtension::GetBtnIndex(b, 4, receiver, &Receiver::Row);
    ButtonExtension::GetBtnIndex(b, 4, receiver, &Receiver::Row);
    b.onClick.Invoke();
    EXPECT_EQ(receiver.rows, (std::vector<int>{4, 4}));

    engine->destroy(owner);
    frames();
    b.onClick.Invoke();  // must not reach the destroyed receiver
    SUCCEED();
}

}  // namespace
}  // namespace Vellum::Testing
