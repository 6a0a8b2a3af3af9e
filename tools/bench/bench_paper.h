#pragma once

// A paper of questions as the content files hold it, for the benchmarks that read content: the
// same long chemistry stem, four options and an explanation in every question, so that timings
// compare across runs.

#include "model/json/json_fields.h"

#include <QByteArray>

#include <string>

namespace bench {

inline QByteArray paperJson(qint64 paperId, int questions)
{
    Json list = Json::array();
    for (int i = 1; i <= questions; ++i) {
        const std::string stem = "<p>Question " + std::to_string(i)
            + ": which of the following statements about the reaction of dilute hydrochloric acid with "
              "<b>zinc granules</b> at room temperature is correct? Consider the rate, the gas evolved "
              "and the effect of temperature on the H<sub>2</sub> produced.</p>";
        list.push_back(
            { { "id", paperId * 1000 + i },
              { "course_session_id", paperId },
              { "topic_id", 7000 + i % 12 },
              { "question", stem },
              { "question_no", i },
              { "option_a", "<p>Hydrogen is evolved and the rate rises with temperature</p>" },
              { "option_b", "<p>Chlorine is evolved and the rate falls with temperature</p>" },
              { "option_c", "<p>No gas is evolved at all</p>" },
              { "option_d", "<p>Oxygen is evolved and the rate does not change</p>" },
              { "answer", "A" },
              { "answer_meta",
                "<p>Zn + 2HCl &rarr; ZnCl<sub>2</sub> + H<sub>2</sub>; a higher temperature raises the rate.</p>" } });
    }
    return jsonText(list);
}

}
