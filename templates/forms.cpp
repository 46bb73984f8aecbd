/*
 * Collects the seven template forms into one list, building each form anew on every call.
 */
#include "forms.h"

namespace quorvi::templates {

std::vector<TemplateForm> AllForms() {
  return {InitForm(),
          SurveyBookCoverForm(),
          NetworkRtkFirstForm(),
          NetworkRtkContinuationForm(),
          SingleBaseRtkFirstForm(),
          SingleBaseRtkContinuationForm(),
          ElevationBookForm()};
}

}  // namespace quorvi::templates
